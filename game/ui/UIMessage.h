#pragma once
// One message of the window message facility: a name and a payload of any type.

#include <any>
#include <string>
#include <utility>

class UIMessage {
public:
    UIMessage(std::string name_, std::any content_) : name(std::move(name_)), content(std::move(content_)) {}

    const std::string& Name() const { return name; }
    const std::any& Content() const { return content; }

private:
    std::string name;
    std::any content;
};
