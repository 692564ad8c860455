#pragma once
// Component types by name, so that templates can name the components they make and host messages and
// animation events can call a component's method by name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentType {
public:
    using Method = std::function<void(Component&, const std::string&)>;

    const std::string& Name() const { return name; }
    std::unique_ptr<Component> Create() const { return create(); }
    bool HasMethod(std::string_view method) const { return methods.find(method) != methods.end(); }
    // Calls the named method with the text argument (ignored by methods that take none).
    bool Invoke(Component& component, std::string_view method, const std::string& argument) const;

private:
    friend class ComponentRegistry;
    template <class T>
    friend class ComponentTypeBuilder;

    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, Method, std::less<>> methods;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& t) : type(&t) {}

    ComponentTypeBuilder Method(const std::string& name, void (T::*method)()) const {
        type->methods[name] = [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    ComponentTypeBuilder Method(const std::string& name, void (T::*method)(const std::string&)) const {
        type->methods[name] = [method](Component& c, const std::string& arg) {
            (static_cast<T&>(c).*method)(arg);
        };
        return *this;
    }

private:
    ComponentType* type;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        ComponentType& t = Add(std::move(name), typeid(T));
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        return ComponentTypeBuilder<T>(t);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

    // Tells a component its registered type; components made with AddComponent<T> get it here.
    static void Bind(Component& component);

private:
    ComponentType& Add(std::string name, std::type_index type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

}  // namespace engine

// Registers a component class under its own name, at start-up. Chain `.Method("Name", &Type::Name)`
// to expose methods to host messages and animation events.
#define ENGINE_COMPONENT(Type)                                              \
    [[maybe_unused]] static const auto engineComponentRegistration_##Type = \
        ::engine::ComponentRegistry::Instance().Register<Type>(#Type)
