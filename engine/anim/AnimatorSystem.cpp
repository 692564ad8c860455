#include "engine/anim/AnimatorSystem.h"

namespace engine {

void AnimatorSystem::Update(float, float) {}

}  // namespace engine
