#pragma once
// The coin pot's material: draws the filled pot picture only up to the "_Progress" level of its image
// (0 empty, 1 full), with a surface that sloshes from side to side at the "_WaveSpeed" rate.

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/MeshEffect.h"

class PotFillEffect : public engine::MeshEffect {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    void ModifyMesh(std::vector<engine::DrawVertex>& vertices, const engine::Image& image) const override;

private:
    // How far the surface tips at each side while it moves, as a share of the picture's height.
    float waveHeight = 0.05f;
};
