#pragma once
// A process-wide component, `class X : public SingletonComponent<X>`: the first X to wake is the instance,
// and asking for it when there is none (or its node was destroyed) makes a new node named after the class
// among the game scene's roots. A second X stays in the scene, idle.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/resources/ClassName.h"
#include "game/resources/GameScene.h"
#include "game/resources/OptimizedComponent.h"

template <class T>
class SingletonComponent : public OptimizedComponent {
public:
    static T& Instance() {
        if (!_instance) {
            std::unique_ptr<engine::Node> node = std::make_unique<engine::Node>(ClassName<T>());
            T* made = node->AddComponent<T>();
            GameScene::AdoptRoot(std::move(node));
            _instance = made;
        }
        return *_instance;
    }

protected:
    void Awake() override { Init(); }

    virtual void Init() {
        if (!_instance) _instance = static_cast<T*>(this);
    }

private:
    static inline engine::Ref<T> _instance;
};
