/*
 * Keeps one plain pointer to the scene, replaced by Set and read afresh by each AdoptRoot, and
 * finds tagged nodes by a depth-first search. The scene is not owned here, so the pointer must be
 * reset before the scene is destroyed.
 */
#include "game/resources/GameScene.h"

#include <vector>

#include "game/debug/Dbg.h"

namespace {

engine::Scene* current = nullptr;

std::vector<std::unique_ptr<engine::Node>>& Strays() {
    static std::vector<std::unique_ptr<engine::Node>> strays;
    return strays;
}

// Tests the node before its children, so a tagged parent wins over a tagged descendant, and a
// first child's whole subtree over the second child.
engine::Node* FindTagged(engine::Node& node, std::string_view tag) {
    if (node.CompareTag(tag)) return &node;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (engine::Node* found = FindTagged(*node.GetChild(i), tag)) return found;
    return nullptr;
}

}  // namespace

void GameScene::Set(engine::Scene* scene) {
    current = scene;
}

engine::Scene* GameScene::Get() {
    return current;
}

engine::Node* GameScene::AdoptRoot(std::unique_ptr<engine::Node> tree) {
    if (current) return current->AdoptRoot(std::move(tree));
    Dbg::LogError("No game scene is set; " + tree->Name() + " stays outside any scene");
    // Growing the vector moves only the owning pointers, not the nodes, so addresses returned
    // earlier stay valid.
    return Strays().emplace_back(std::move(tree)).get();
}

engine::Node* GameScene::FindWithTag(const engine::Scene& scene, std::string_view tag) {
    for (int i = 0; i < scene.RootCount(); ++i)
        if (engine::Node* found = FindTagged(*scene.GetRoot(i), tag)) return found;
    return nullptr;
}
