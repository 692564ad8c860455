/*
 * Pairs a raw pointer with the object's liveness token; access and comparison go through Get,
 * which checks the token first.
 */
#pragma once
// A checked, non-owning reference to a scene object: reads as null once the object is destroyed.

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : ptr(object),
          alive(object ? static_cast<const Object*>(object)->AliveToken() : std::weak_ptr<void>{}) {}
    // Converts through Get, so a reference whose object is gone becomes an empty one.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // An empty token counts as expired too, so a default Ref reads as null.
    T* Get() const { return alive.expired() ? nullptr : ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // References to two different destroyed objects compare equal, since both read as null.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { *this = Ref(); }

private:
    T* ptr = nullptr;
    std::weak_ptr<void> alive;
};

}  // namespace engine
