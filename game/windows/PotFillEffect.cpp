#include "game/windows/PotFillEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

ENGINE_COMPONENT(PotFillEffect);

namespace {
engine::DrawVertex TowardsBottom(const engine::DrawVertex& bottom, const engine::DrawVertex& top,
                                 float level) {
    engine::DrawVertex moved = top;
    moved.position = bottom.position + (top.position - bottom.position) * level;
    moved.uv = bottom.uv + (top.uv - bottom.uv) * level;
    return moved;
}
}  // namespace

void PotFillEffect::Fields(engine::FieldVisitor& visitor) {
    MeshEffect::Fields(visitor);
    visitor.Field("waveHeight", waveHeight);
}

void PotFillEffect::ModifyMesh(std::vector<engine::DrawVertex>& vertices, const engine::Image& image) const {
    // A plain picture is one quad: bottom left, top left, top right, bottom right. Sliced or filled
    // pictures are not pots.
    if (vertices.size() != 4) return;
    const float progress = std::clamp(image.GetFloat("_Progress"), 0.0f, 1.0f);
    const float waveSpeed = image.GetFloat("_WaveSpeed");
    // The surface tips less near the bottom and the brim, where the liquid has no room to move.
    const float room = std::min(progress, 1 - progress);
    const float tip = waveSpeed == 0 ? 0
                                     : std::min(waveHeight, room) *
                                           static_cast<float>(std::sin(engine::Time::GameTime() * waveSpeed));
    vertices[1] = TowardsBottom(vertices[0], vertices[1], std::clamp(progress + tip, 0.0f, 1.0f));
    vertices[2] = TowardsBottom(vertices[3], vertices[2], std::clamp(progress - tip, 0.0f, 1.0f));
}
