/*
 * Plays a burst of image particles each time the component is enabled. OnEnable fills up a pool of
 * child nodes and gives each flying one a random direction, speed and rotation; Update ages them
 * and switches each off when its lifetime is over. Both use Pose, which derives position, size and
 * colour from the age. The lists `particles` and `flights` run in parallel, one index meaning the
 * same particle in both, so they must change size together.
 */
#include "game/effects/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

ENGINE_COMPONENT(ParticleBurst);

namespace {

std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

float Uniform(float low, float high) {
    // The standard distribution requires low <= high, so equal or reversed bounds give low
    // instead.
    if (high <= low) return low;
    return std::uniform_real_distribution<float>(low, high)(Random());
}

}  // namespace

void ParticleBurst::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("sprite", sprite);
    visitor.Field("count", count);
    visitor.Field("lifetime", lifetime);
    visitor.Field("speedMin", speedMin);
    visitor.Field("speedMax", speedMax);
    visitor.Field("startSize", startSize);
    visitor.Field("endSize", endSize);
    visitor.Field("startColor", startColor);
    visitor.Field("endColor", endColor);
    visitor.Field("gravity", gravity);
}

// Destroyed nodes are left out, but switched-off ones are included, so an index here need not
// match one in `particles`.
std::vector<engine::Node*> ParticleBurst::Particles() const {
    std::vector<engine::Node*> nodes;
    for (const auto& particle : particles)
        if (particle) nodes.push_back(particle.Get());
    return nodes;
}

void ParticleBurst::OnEnable() {
    const int wanted = std::max<std::int32_t>(count, 0);
    // A particle destroyed from outside is made again rather than leaving a hole in the burst.
    std::erase_if(particles, [](const engine::Ref<engine::Node>& particle) { return !particle; });
    // The pool grows but does not shrink: when count drops from 20 to 12, particles 12 to 19 stay
    // in the list and are switched off below.
    while (static_cast<int>(particles.size()) < wanted)
        particles.emplace_back(MakeParticle(static_cast<int>(particles.size())));
    // Done once the pool has its final size, and it discards the flights of the previous burst.
    flights.assign(particles.size(), Flight{});

    constexpr float fullTurn = 2 * std::numbers::pi_v<float>;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        engine::Node& particle = *particles[i];
        const bool flies = static_cast<int>(i) < wanted && lifetime > 0;
        particle.SetActive(flies);
        if (!flies) continue;
        const float direction = Uniform(0, fullTurn);
        const float speed = Uniform(speedMin, speedMax);
        flights[i].velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        particle.SetLocalEulerAngles({0, 0, Uniform(0, 360)});
        // Posed at once, so that the particle is not seen where its last flight ended.
        Pose(particle, flights[i]);
    }
}

void ParticleBurst::Update() {
    const float step = engine::Time::DeltaTime();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        engine::Node* particle = particles[i].Get();
        if (!particle || !particle->ActiveSelf()) continue;
        flights[i].age += step;
        if (flights[i].age >= lifetime) {
            particle->SetActive(false);
            continue;
        }
        Pose(*particle, flights[i]);
    }
}

engine::Node* ParticleBurst::MakeParticle(int index) {
    // A copy of a node that has burst before already holds its particles; take those over.
    const std::string name = "Particle" + std::to_string(index);
    engine::Node* node = GetNode()->FindChild(name);
    // A name can already be in use: if the first of three particles was destroyed, two remain and
    // the next name is "Particle2", which is still tracked. Taking it over would put one node in
    // the list twice, so a new node is added.
    const bool tracked = std::any_of(particles.begin(), particles.end(),
                                     [node](const engine::Ref<engine::Node>& p) { return p.Get() == node; });
    if (!node || tracked || !node->GetComponent<engine::Image>()) {
        node = GetNode()->AddChild(name);
        node->AddComponent<engine::Image>();
    }
    auto* image = node->GetComponent<engine::Image>();
    image->SetRaycastTarget(false);
    if (!sprite.empty()) image->SetSpriteReference(sprite);
    return node;
}

void ParticleBurst::Pose(engine::Node& particle, const Flight& flight) const {
    // Runs from 0 to 1 over the lifetime. Size follows it directly and colour follows its square,
    // so halfway through the size has changed by half and the colour by a quarter.
    const float t = lifetime > 0 ? std::clamp(flight.age / lifetime, 0.0f, 1.0f) : 1.0f;
    const float age = flight.age;
    // Computed from the age rather than summed per frame, so the path is the same at any frame
    // rate. Velocity (100, 200) with gravity 400 at age 0.5 gives (50, 50).
    particle.SetAnchoredPosition(flight.velocity * age + engine::Vector2{0, -0.5f * gravity * age * age});
    const float size = startSize + (endSize - startSize) * t;
    particle.SetSizeDelta({size, size});
    // The colour holds near its start and turns late, so a spark stays bright for most of its flight.
    if (auto* image = particle.GetComponent<engine::Image>())
        image->SetColor(engine::Color::Lerp(startColor, endColor, t * t));
}
