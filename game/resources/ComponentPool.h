#pragma once
// A pool of scene components whose nodes show while handed out and hide while in the pool; the elements are
// made by the create action and owned by their nodes, which must outlive the pool's use of them.

#include <functional>
#include <utility>

#include "engine/scene/Node.h"
#include "game/resources/ObjectPool.h"

template <class T>
class ComponentPool : public ObjectPool<T> {
public:
    using CreateDelegate = std::function<T*()>;

    ComponentPool() = default;

    void Init(CreateDelegate actionOnCreate) { createAction = std::move(actionOnCreate); }

    T* Get() override {
        T* element = ObjectPool<T>::Get();
        if (element && element->GetNode()) element->GetNode()->SetActive(true);
        return element;
    }

    void Release(T* element) override {
        ObjectPool<T>::Release(element);
        if (element && element->GetNode()) element->GetNode()->SetActive(false);
    }

    // With `ignoreVisible` the node keeps its active flag.
    void Release(T* element, bool ignoreVisible) {
        if (ignoreVisible)
            ObjectPool<T>::Release(element);
        else
            Release(element);
    }

protected:
    // None without a create action.
    T* Create() override { return createAction ? createAction() : nullptr; }

private:
    CreateDelegate createAction;
};
