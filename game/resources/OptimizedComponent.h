#pragma once
// The base of the game's scene components: the node's animation player, image and canvas are looked up once
// and kept, so that per-frame code does not search the node's components each time.

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

class OptimizedComponent : public engine::Component {
public:
    // The node is both the placement and the rectangle of what it shows.
    engine::Node* CachedTransform() const { return GetNode(); }
    engine::Node* CachedRectTransform() const { return GetNode(); }

    // Null while the node has none; a missing one is looked for again on the next call.
    engine::Animator* CachedAnimator() { return Cached(animator); }
    engine::Image* CachedImage() { return Cached(image); }
    engine::Canvas* CachedCanvas() { return Cached(canvas); }

private:
    template <class T>
    T* Cached(engine::Ref<T>& cache) {
        if (!cache) cache = GetComponent<T>();
        return cache.Get();
    }

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Canvas> canvas;
};
