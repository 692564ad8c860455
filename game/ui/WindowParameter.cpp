/*
 * Composes and logs the text for a read refused by GetContent, naming the held type and the wanted
 * one; empty content is reported as nothing.
 */
#include "game/ui/WindowParameter.h"

#include <typeindex>

#include "game/debug/Dbg.h"
#include "game/resources/ClassName.h"

std::string WindowParameter::RefuseRead(const std::type_info& wanted) const {
    std::string held =
        content.has_value() ? ClassName(std::type_index(content.type())) : std::string("nothing");
    std::string message =
        "WindowParameter " + name + " holds " + held + ", not " + ClassName(std::type_index(wanted));
    Dbg::LogError(message);
    return message;
}
