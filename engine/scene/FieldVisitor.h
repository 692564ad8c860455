#pragma once
// Walks a component's declared fields to read them from JSON or write them to JSON. The same
// declaration serves templates, Instantiate (write, then read into the copy) and listings.

#include <concepts>
#include <functional>
#include "engine/json/Json.h"
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathJson.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// How references to nodes and components are written and, after the whole tree is built, resolved.
class ReferenceCodec {
public:
    virtual ~ReferenceCodec() = default;
    virtual nlohmann::json Encode(const Node* node, const Component* component) = 0;
    // Registers a resolution to run once the tree exists; `assign` receives the found objects.
    using Assign = std::function<bool(Node* node, Object* object, std::string& error)>;
    virtual void Defer(const nlohmann::json& encoded, std::string jsonPath, Assign assign) = 0;
};

class FieldVisitor {
public:
    // Reads fields from `in`; absent keys keep the component's defaults. Errors are collected.
    FieldVisitor(const nlohmann::json& in, std::string jsonPath, ReferenceCodec& codec)
        : input(&in), path(std::move(jsonPath)), refs(&codec) {}
    // Writes every field into `out`.
    FieldVisitor(nlohmann::json& out, ReferenceCodec& codec) : output(&out), refs(&codec) {}

    bool Reading() const { return input != nullptr; }
    const std::vector<std::string>& Errors() const { return errors; }
    // The field names declared so far, so that a reader can point out keys nobody declared.
    const std::vector<std::string>& Seen() const { return seen; }

    template <class T>
    void Field(const char* name, T& value) {
        if (Reading()) {
            seen.push_back(name);
            auto it = input->find(name);
            if (it == input->end()) return;
            Read(*it, path + "/" + name, value);
        } else {
            Write((*output)[name], value);
        }
    }

private:
    template <class T>
    struct IsRef : std::false_type {};
    template <class U>
    struct IsRef<Ref<U>> : std::true_type {
        using Target = U;
    };
    template <class T>
    static constexpr bool IsRecord = requires(T& t, FieldVisitor& v) {
        t.Fields(v);
    };
    // Vectors of references or records need element-wise handling; others map straight to JSON.
    template <class T>
    struct IsNestedVector : std::false_type {};
    template <class U, class A>
    struct IsNestedVector<std::vector<U, A>> : std::bool_constant<IsRef<U>::value || IsRecord<U>> {};

    template <class T>
    void Read(const nlohmann::json& j, const std::string& at, T& value) {
        if constexpr (IsRef<T>::value) {
            ReadRef(j, at, value);
        } else if constexpr (IsRecord<T>) {
            if (!j.is_object()) {
                errors.push_back(at + ": expected an object");
                return;
            }
            FieldVisitor nested(j, at, *refs);
            value.Fields(nested);
            errors.insert(errors.end(), nested.errors.begin(), nested.errors.end());
        } else if constexpr (IsNestedVector<T>::value) {
            if (!j.is_array()) {
                errors.push_back(at + ": expected an array");
                return;
            }
            value.assign(j.size(), typename T::value_type{});
            for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], at + "/" + std::to_string(i), value[i]);
        } else {
            try {
                value = j.get<T>();
            } catch (const std::exception& e) {
                errors.push_back(at + ": " + e.what());
            }
        }
    }

    template <class U>
    void ReadRef(const nlohmann::json& j, const std::string& at, Ref<U>& ref) {
        if (j.is_null()) {
            ref.Reset();
            return;
        }
        refs->Defer(j, at, [&ref](Node* node, Object* object, std::string& error) {
            if constexpr (std::is_base_of_v<Node, U>) {
                ref = Ref<U>(node);
                return true;
            } else {
                U* found = object ? dynamic_cast<U*>(object) : nullptr;
                if (!found && node) found = node->template GetComponent<U>();
                if (!found) error = "the node holds no component of the referenced type";
                ref = Ref<U>(found);
                return found != nullptr;
            }
        });
    }

    template <class T>
    void Write(nlohmann::json& j, T& value) {
        if constexpr (IsRef<T>::value) {
            using U = typename IsRef<T>::Target;
            if constexpr (std::is_base_of_v<Node, U>) {
                j = refs->Encode(value.Get(), nullptr);
            } else {
                U* target = value.Get();
                j = target ? refs->Encode(target->GetNode(), target) : nlohmann::json();
            }
        } else if constexpr (IsRecord<T>) {
            j = nlohmann::json::object();
            FieldVisitor nested(j, *refs);
            value.Fields(nested);
        } else if constexpr (IsNestedVector<T>::value) {
            j = nlohmann::json::array();
            for (auto& element : value) Write(j.emplace_back(), element);
        } else {
            j = value;
        }
    }

    const nlohmann::json* input = nullptr;
    nlohmann::json* output = nullptr;
    std::string path;
    ReferenceCodec* refs;
    std::vector<std::string> errors;
    std::vector<std::string> seen;
};

}  // namespace engine
