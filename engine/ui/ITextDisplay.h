#pragma once
// Implemented by whatever shows an input field's text (the Text component), so the field can set it.

#include <string>

namespace engine {

class ITextDisplay {
public:
    virtual ~ITextDisplay() = default;
    virtual void SetText(std::string value) = 0;
};

}  // namespace engine
