#pragma once
// The scene the game runs in, set once by start-up (and by each test): where single instances make their
// nodes and where template copies without a parent go. Main thread only.

#include <memory>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class GameScene {
public:
    GameScene() = delete;

    // Null detaches the game from its scene, as a test does before its scene goes.
    static void Set(engine::Scene* scene);
    static engine::Scene* Get();

    // Puts the tree last among the scene's roots. With no scene set it logs an error and keeps the tree
    // outside any scene until the process ends, so that what points into it stays valid; its components
    // then never run.
    static engine::Node* AdoptRoot(std::unique_ptr<engine::Node> tree);

    // The first node of the scene with that tag, in tree order, inactive nodes included.
    static engine::Node* FindWithTag(const engine::Scene& scene, std::string_view tag);
};
