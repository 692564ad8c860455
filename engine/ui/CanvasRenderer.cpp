/*
 * Walks the node trees of the drawn root canvases, either to emit their graphics or to list what
 * the pointer can hit. Both walks start from the same sorted canvases and carry a node-to-screen
 * transform and a mask clip downwards. They share the helpers for groups and masks, so the hit
 * list follows the drawing order and the same clipping.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
// Canvas.h holds a checked reference to its camera, which needs the complete type.
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

std::vector<Canvas*> DrawnCanvases(Scene& scene) {
    std::vector<Canvas*> canvases;
    for (int i = 0; i < scene.RootCount(); ++i)
        if (auto* canvas = scene.GetRoot(i)->GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled())
            canvases.push_back(canvas);
    // The sort is stable, so canvases with equal sorting orders keep the order of the scene's
    // roots.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

const CanvasGroup* GroupOf(const Node& node) {
    auto* group = node.GetComponent<CanvasGroup>();
    return group && group->Enabled() ? group : nullptr;
}

// Narrows `clip` to the node's mask, if it has one; false once nothing is left to draw or hit.
bool ClipToMask(const Node& node, const Affine2D& toScreen, std::optional<Rect>& clip) {
    auto* mask = node.GetComponent<RectMask>();
    if (!mask || !mask->Enabled()) return true;
    Rect box = mask->ScreenRect(toScreen);
    if (clip) {
        float left = std::max(box.x, clip->x), top = std::max(box.y, clip->y);
        float right = std::min(box.x + box.width, clip->x + clip->width);
        float bottom = std::min(box.y + box.height, clip->y + clip->height);
        // Boxes that do not overlap would give a negative extent, so it is raised to zero: spans 0
        // to 100 and 150 to 200 give left 150, right 100 and width 0, and the caller stops there.
        box = {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
    }
    clip = box;
    return box.width > 0 && box.height > 0;
}

// Alpha and clip are passed by value, so what a node fades or narrows reaches its descendants but
// not its siblings.
void DrawTree(const Node& node, const Affine2D& parentToScreen, float alpha, std::optional<Rect> clip,
              DrawList& out) {
    if (!node.ActiveInHierarchy()) return;
    if (const CanvasGroup* group = GroupOf(node)) alpha *= group->Alpha();
    if (alpha <= 0) return;
    Affine2D toScreen = parentToScreen * node.LocalToParent();
    // The mask is applied before the node's own graphics, so it clips them as well as the
    // children.
    if (!ClipToMask(node, toScreen, clip)) return;
    node.ForEachComponentOf<const Graphic>([&](const Graphic& graphic) {
        if (!graphic.Enabled()) return;
        GraphicDrawContext context{out, toScreen, alpha, clip};
        graphic.Draw(context);
    });
    for (int i = 0; i < node.ChildCount(); ++i) DrawTree(*node.GetChild(i), toScreen, alpha, clip, out);
}

void CollectTree(const Node& node, Canvas& canvas, const Affine2D& parentToScreen, std::optional<Rect> clip,
                 std::vector<RaycastTarget>& out) {
    if (!node.ActiveInHierarchy()) return;
    // The whole subtree is left out, so a group further down cannot turn raycasts back on.
    if (const CanvasGroup* group = GroupOf(node); group && !group->BlocksRaycasts()) return;
    Affine2D toScreen = parentToScreen * node.LocalToParent();
    if (!ClipToMask(node, toScreen, clip)) return;
    node.ForEachComponentOf<Graphic>([&](Graphic& graphic) {
        if (graphic.Enabled() && graphic.RaycastTarget()) out.push_back({&graphic, &canvas, toScreen, clip});
    });
    for (int i = 0; i < node.ChildCount(); ++i) CollectTree(*node.GetChild(i), canvas, toScreen, clip, out);
}

}  // namespace

Affine2D CanvasRenderer::CanvasToScreen(const Canvas& canvas) {
    Vector2 centre = canvas.CanvasToScreen({0, 0});
    float ppu = canvas.PixelsPerUnit();
    // The negative y scale turns y up into y down. At 2 pixels per unit on a 1080 by 1920 screen,
    // canvas point (10, 5) lands on pixel (560, 950).
    return {ppu, 0, 0, -ppu, centre.x, centre.y};
}

void CanvasRenderer::Build(Scene& scene, DrawList& out) {
    // Sprites are drawn at one texel per canvas unit; with canvases of several scales, textures are kept
    // for the finest, so that none is drawn enlarged from a smaller copy.
    float textureScale = 0;
    for (Canvas* canvas : DrawnCanvases(scene)) {
        DrawTree(*canvas->GetNode(), CanvasToScreen(*canvas), 1, {}, out);
        textureScale = std::max(textureScale, canvas->PixelsPerUnit());
    }
    // With no canvas drawn, the list keeps the texture scale it had.
    if (textureScale > 0) out.SetTextureScale(textureScale);
}

void CanvasRenderer::CollectRaycastTargets(Scene& scene, std::vector<RaycastTarget>& out) {
    for (Canvas* canvas : DrawnCanvases(scene))
        CollectTree(*canvas->GetNode(), *canvas, CanvasToScreen(*canvas), {}, out);
}

}  // namespace engine
