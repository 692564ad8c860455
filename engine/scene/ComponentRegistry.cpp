/*
 * Keeps one process-wide table of component types, found by name or by C++ type. The name map owns
 * the entries and the type map only points to them.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace engine {

bool ComponentType::Invoke(Component& component, std::string_view method, const std::string& argument) const {
    auto it = methods.find(method);
    // False means only that no such method is registered; what the method itself did is not
    // reported.
    if (it == methods.end()) return false;
    it->second(component, argument);
    return true;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type) {
    auto& slot = byName[name];
    if (slot) Log::Error("Component type " + name + " is registered twice; the later one wins");
    slot = std::make_unique<ComponentType>();
    // The name can be moved only here: the lookup copied it as the key and the message above still
    // reads it.
    slot->name = std::move(name);
    byType[type] = slot.get();
    return *slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [name, type] : byName) names.push_back(name);
    return names;
}

void ComponentRegistry::Bind(Component& component) {
    // The reference yields the object's most derived class, so an unregistered subclass of a
    // registered type gets null, and TypeName falls back to the C++ name.
    component.type = Instance().Find(std::type_index(typeid(component)));
}

}  // namespace engine
