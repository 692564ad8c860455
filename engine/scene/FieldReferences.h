#pragma once
// The nodes and components a component's declared fields point at, by field name ("btnClose"), so that a
// bot or a tool can reach a window's buttons by the names its class gives them. A list field is named
// with its index: "btnStars[2]".

#include <map>
#include <string>

namespace engine {

class Component;
class Node;

class FieldReferences {
public:
    struct Target {
        Node* node = nullptr;
        // Null for a field that holds a node.
        Component* component = nullptr;
    };

    // Empty references are left out.
    static std::map<std::string, Target> Of(Component& component);
};

}  // namespace engine
