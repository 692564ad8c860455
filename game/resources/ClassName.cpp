/*
 * Looks a type up in the component registry first and falls back to its C++ type information.
 */
#include "game/resources/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

std::string ClassName(std::type_index type) {
    if (const engine::ComponentType* registered = engine::ComponentRegistry::Instance().Find(type))
        return registered->Name();
    int status = 0;
    // The demangled text is allocated with malloc, so std::free must release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, the raw type name is returned.
    return status == 0 && demangled ? demangled.get() : type.name();
}
