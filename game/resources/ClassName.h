#pragma once
// The name a class goes by in templates and node names: its registered component name, else its demangled
// C++ name.

#include <string>
#include <typeindex>
#include <typeinfo>

std::string ClassName(std::type_index type);

template <class T>
std::string ClassName() {
    return ClassName(std::type_index(typeid(T)));
}
