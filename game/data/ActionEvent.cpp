/*
 * Calls listeners in the order they were added, working on a copy because a listener may change
 * the list while it runs.
 */
#include "game/data/ActionEvent.h"

#include <algorithm>

int ActionEvent::Add(Listener listener) {
    listeners.emplace_back(nextId, std::move(listener));
    return nextId++;
}

void ActionEvent::Remove(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void ActionEvent::Invoke() const {
    const auto snapshot = listeners;
    for (const auto& [id, listener] : snapshot)
        if (listener) listener();
}
