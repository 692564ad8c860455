#pragma once
// A process-wide manager component: a single instance whose node, once awake, is gathered under the node
// tagged "GameController", made among the scene's roots when there is none.

#include "engine/math/Vector3.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/resources/GameScene.h"
#include "game/resources/SingletonComponent.h"

template <class T>
class SingletonManager : public SingletonComponent<T> {
protected:
    void Init() override {
        SingletonComponent<T>::Init();
        engine::Node* node = this->GetNode();
        engine::Scene* scene = node->GetScene();
        if (!scene) return;
        engine::Node* controller = GameScene::FindWithTag(*scene, "GameController");
        // The game keeps one scene for the whole run, so the controller survives as long as anything does.
        if (!controller) {
            controller = scene->CreateRoot("GameController");
            controller->SetTag("GameController");
        }
        node->SetParent(controller, false);
        node->SetLocalPosition(engine::Vector3());
        node->SetLocalScale(engine::Vector3::One());
        node->SetLocalEulerAngles(engine::Vector3());
    }
};
