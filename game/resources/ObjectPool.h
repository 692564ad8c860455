#pragma once
// Reuses elements instead of making new ones: Get hands out the last released element or makes one, Release
// takes it back. The pool owns the elements it makes itself; misuse is logged and loses nothing.

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <type_traits>
#include <vector>

#include "game/debug/Dbg.h"
#include "game/resources/IReference.h"

template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T*)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    virtual ~ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    virtual T* Get() {
        T* element = nullptr;
        if (!m_InactiveStack.empty()) {
            element = m_InactiveStack.back();
            m_InactiveStack.pop_back();
        } else {
            element = Create();
            ++countAll;
        }
        if (m_ActionOnGet) m_ActionOnGet(element);
        m_ActiveList.push_back(element);
        return element;
    }

    // An element that was not handed out still joins the inactive stack; one already in it is left alone.
    virtual void Release(T* element) {
        auto active = std::find(m_ActiveList.begin(), m_ActiveList.end(), element);
        if (active == m_ActiveList.end())
            Dbg::LogError("Internal error. Trying to destroy object that is not in m_ActiveList.");
        else
            m_ActiveList.erase(active);
        if (std::find(m_InactiveStack.begin(), m_InactiveStack.end(), element) != m_InactiveStack.end()) {
            Dbg::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (!element) return;
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_InactiveStack.push_back(element);
        if constexpr (std::is_polymorphic_v<T>)
            if (auto* reference = dynamic_cast<IReference*>(element)) reference->Clear();
    }

    // Oldest first, each through Release, so that a derived pool's release step runs for every one.
    void ReleaseAll() {
        while (!m_ActiveList.empty()) Release(m_ActiveList.front());
    }

    // Every element this pool has made.
    int CountAll() const { return countAll; }
    int CountActive() const { return countAll - CountInactive(); }
    int CountInactive() const { return static_cast<int>(m_InactiveStack.size()); }

protected:
    virtual T* Create() {
        if constexpr (std::is_default_constructible_v<T>)
            return made.emplace_back(std::make_unique<T>()).get();
        else
            return nullptr;
    }

private:
    std::list<T*> m_ActiveList;
    std::vector<T*> m_InactiveStack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int countAll = 0;
    std::vector<std::unique_ptr<T>> made;
};
