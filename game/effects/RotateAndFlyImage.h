#pragma once
// A flip-book: the node's image steps through a list of pictures at a fixed interval, starting from a
// random one so that copies side by side do not move in step.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class RotateAndFlyImage : public engine::Component {
public:
    std::int32_t Index() const { return index; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Show();

    engine::Ref<engine::Image> _image;
    float interval = 0.1f;
    // Sprite references, "atlas:frame".
    std::vector<std::string> sprites;
    std::int32_t index = 0;
    float rotateTime = 0;
};
