#pragma once
// The phone's Android layer as the bridge reaches it: Java methods of the host activity called by name with
// their arguments, answering at once; its callbacks come back through the host messages of the main loop.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

class AndroidLayer {
public:
    using Argument = std::variant<std::string, bool, std::int32_t, std::int64_t, std::vector<std::int64_t>>;
    enum class Returns { Nothing, Boolean, Text };
    using Answer = std::variant<std::monostate, bool, std::string>;

    virtual ~AndroidLayer() = default;

    // Looks up the class and reads its static field "activity": true when it holds an object, false when
    // it is null, and an error when the class or its field cannot be found.
    virtual engine::Result<bool> FindActivity(const std::string& className) = 0;
    // Calls the activity's method, whose answer is of the kind `returns` says; an error when there is no
    // activity, no such method, or the method threw.
    virtual engine::Result<Answer> Call(const std::string& method, const std::vector<Argument>& arguments,
                                        Returns returns) = 0;
};
