#pragma once
// An event that its owner raises and any number of listeners without arguments hear; a listener added or
// removed while it is being raised takes effect from the next raise.

#include <functional>
#include <utility>
#include <vector>

class ActionEvent {
public:
    using Listener = std::function<void()>;

    // The id given back removes the listener again.
    int Add(Listener listener);
    void Remove(int id);
    void Invoke() const;

private:
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};
