#pragma once
// Keeps a row of icons and texts centred on its node: each frame the visible children are laid side by
// side, so that an icon and a number of varying length stay centred together.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class AdjustImageAndTextPosition : public engine::Component {
public:
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    struct AdjustInfo {
        engine::Node* child;
        float width;
    };

    // Canvas units between neighbouring items.
    float space = 0;
    std::vector<AdjustInfo> infos;
};
