#pragma once
// Base of everything a scene owns (nodes and components): gives out the liveness token that checked
// references hold, so a reference to a destroyed object reads as null instead of dangling.

#include <memory>

namespace engine {

class Object {
public:
    Object() : alive(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<void> AliveToken() const { return alive; }

private:
    std::shared_ptr<void> alive;
};

}  // namespace engine
