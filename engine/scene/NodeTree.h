#pragma once
// Turns a node tree with its components and fields into JSON and back; the form of template files
// and the means by which Instantiate copies a tree.
//
// A node: {"name", "active", "tag", "anchorMin", "anchorMax", "pivot", "anchoredPosition",
// "sizeDelta", "z", "scale", "rotation", "components": [{"type", "enabled", fields...}],
// "children": [...]}; every key may be left out. A reference field holds a path of names from the
// tree's root ("Panel/Button", "." for the root), or {"node": path, "index": i} for the i-th
// component of that node.

#include <memory>
#include "engine/json/Json.h"
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class Node;

class NodeTree {
public:
    // References to objects outside `sourceRoot` survive only a read back by the same NodeTree, which
    // is what Instantiate does; a template file has no such references.
    explicit NodeTree(const Node* sourceRoot = nullptr) : codec(sourceRoot) {}

    nlohmann::json Write(const Node& root);
    // Builds a tree outside any scene; errors name the JSON path of the fault.
    Result<std::unique_ptr<Node>> Build(const nlohmann::json& tree);

private:
    class Codec : public ReferenceCodec {
    public:
        explicit Codec(const Node* root) : sourceRoot(root) {}
        nlohmann::json Encode(const Node* node, const Component* component) override;
        void Defer(const nlohmann::json& encoded, std::string jsonPath, Assign assign) override;
        bool ResolveAll(Node& root, std::vector<std::string>& errors);

    private:
        struct Pending {
            nlohmann::json encoded;
            std::string jsonPath;
            Assign assign;
        };
        const Node* sourceRoot;
        std::vector<Ref<Object>> externals;
        std::vector<Pending> pending;
    };

    std::unique_ptr<Node> BuildNode(const nlohmann::json& j, const std::string& at,
                                    std::vector<std::string>& errors);

    Codec codec;
};

}  // namespace engine
