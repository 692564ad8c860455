#pragma once
// A burst of small images flying out of the node in random directions, shrinking and then fading away;
// each activation starts a new burst with the same particle nodes, so a pooled effect makes them once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class ParticleBurst : public engine::Component {
public:
    // The particle nodes made so far, in order; the first `count` of them take part in a burst.
    std::vector<engine::Node*> Particles() const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Flight {
        engine::Vector2 velocity;
        float age = 0;
    };

    engine::Node* MakeParticle(int index);
    void Pose(engine::Node& particle, const Flight& flight) const;

    // "atlas:frame"; empty draws plain squares of the colour.
    std::string sprite;
    std::int32_t count = 12;
    float lifetime = 0.5f;
    // Canvas units per second, picked uniformly per particle.
    float speedMin = 200;
    float speedMax = 500;
    // Side of the square particle, in canvas units.
    float startSize = 40;
    float endSize = 0;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor{1, 1, 1, 0};
    // Downward pull, in canvas units per second squared.
    float gravity = 0;

    std::vector<engine::Ref<engine::Node>> particles;
    std::vector<Flight> flights;
};
