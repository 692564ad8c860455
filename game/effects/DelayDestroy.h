#pragma once
// Destroys its node after a delay, and tells whoever asked once the component goes, however it goes.

#include <functional>

#include "engine/scene/Component.h"

class DelayDestroy : public engine::Component {
public:
    void Init(float delayTime, std::function<void()> onDestroy);

protected:
    void OnDestroy() override;

private:
    std::function<void()> onDestroy;
};
