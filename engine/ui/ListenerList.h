#pragma once
// The listeners of one widget event. A listener may add or remove listeners (itself too) while it
// runs: one added then waits for the next call, one removed is not called again. A listener that
// throws is logged and the others still run.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerList(const Component& owner_, const char* name_) : owner(owner_), name(name_) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    // Returns the id that removes it.
    int AddListener(Listener listener) {
        entries.push_back(std::make_shared<Entry>(++lastId, std::move(listener)));
        return lastId;
    }
    void RemoveListener(int id) {
        for (auto& e : entries)
            if (e->id == id) e->removed = true;
        std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }
    void RemoveAllListeners() {
        for (auto& e : entries) e->removed = true;
        entries.clear();
    }

    void Invoke(Args... args) {
        auto calling = entries;
        for (auto& e : calling) {
            if (e->removed) continue;
            Guarded([&] { e->listener(args...); },
                    [this] {
                        Node* node = owner.GetNode();
                        return owner.TypeName() + "." + name + " listener on " +
                               (node ? node->Path() : std::string("no node"));
                    });
        }
    }

private:
    struct Entry {
        Entry(int id_, Listener listener_) : id(id_), listener(std::move(listener_)) {}
        int id;
        Listener listener;
        bool removed = false;
    };

    const Component& owner;
    const char* name;
    std::vector<std::shared_ptr<Entry>> entries;
    int lastId = 0;
};

}  // namespace engine
