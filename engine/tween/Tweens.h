#pragma once
// The tween factories game code calls, DOMove(node, target, 0.3f).SetEase(Ease::Linear) and the like:
// each registers the tween with the scene of its target.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Node;
class Scene;

// A target outside a scene is logged and gets a tween that is already dead, on which every call is
// harmless.
Tween& DOMove(Node& node, Vector3 world, float duration);
Tween& DOLocalMove(Node& node, Vector3 local, float duration);
Tween& DOAnchorPos(Node& node, Vector2 anchoredPosition, float duration);
Tween& DOScale(Node& node, Vector3 scale, float duration);
Tween& DOScale(Node& node, float scale, float duration);
Tween& DOColor(Graphic& graphic, Color color, float duration);
Tween& DOFade(Graphic& graphic, float alpha, float duration);
Tween& DOFade(CanvasGroup& group, float alpha, float duration);

// Kills the tweens on this node and its components (not steps of sequences; see TweenManager::Kill).
int DOKill(Node& node, bool complete = false);

// A sequence that lives until it ends or is killed.
Sequence& MakeSequence(Scene& scene);
// A sequence that also dies with `target` and is reached by DOKill on it.
Sequence& MakeSequence(Node& target);

}  // namespace engine
