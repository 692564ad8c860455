/*
 * Keeps one list of marked nodes for all scenes; a rebuild takes out those of its own scene and
 * has their active fitters set the size. Nodes are held by Ref, so one destroyed while waiting is
 * dropped.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/ContentSizeFitter.h"

namespace engine {
namespace {

std::vector<Ref<Node>>& Pending() {
    static std::vector<Ref<Node>> pending;
    return pending;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(Node& node) {
    auto& pending = Pending();
    if (std::find(pending.begin(), pending.end(), &node) == pending.end()) pending.emplace_back(&node);
}

void LayoutRebuilder::RebuildPending(Scene& scene) {
    std::vector<Ref<Node>> now;
    std::erase_if(Pending(), [&](const Ref<Node>& ref) {
        Node* node = ref.Get();
        if (!node) return true;
        // Nodes of other scenes keep their mark until their own scene is rebuilt.
        if (node->GetScene() != &scene) return false;
        now.push_back(ref);
        return true;
    });
    for (auto& ref : now) {
        Node* node = ref.Get();
        // An inactive node has already lost its mark here.
        if (!node || !node->ActiveInHierarchy()) continue;
        std::vector<Ref<ContentSizeFitter>> fitters;
        for (auto& c : node->Components())
            if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c.get())) fitters.emplace_back(fitter);
        for (auto& fitter : fitters)
            if (fitter && fitter->IsActiveAndEnabled()) fitter->SetLayout();
    }
}

}  // namespace engine
