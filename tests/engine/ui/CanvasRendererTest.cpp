/*
 * Checks which graphics the canvas renderer draws, in what order and with what alpha and clip, and
 * which of them it offers to the pointer. The fixture builds small trees of images, and its
 * helpers turn the draw list or the raycast targets back into node names. That works because each
 * image carries its own red value, which is read back from the vertices. Drawing and raycasting
 * are compared on the same trees, since they share their order but differ in what they leave out.
 */
#include "engine/ui/CanvasRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
// Canvas.h holds a checked reference to its camera, which needs the complete type.
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// Plain-colour images whose red channel tells which one a quad of the draw list came from. Every canvas
// is 400x200 screen pixels at 2 pixels a unit.
class CanvasRendererTest : public ::testing::Test {
protected:
    Node* MakeCanvas(const std::string& name, int sortingOrder, bool withImage = true) {
        Node* root = scene.CreateRoot(name);
        auto* canvas = root->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        // 200 x 100 units at 2 pixels a unit give the 400 x 200 pixels; the three values have to
        // agree.
        canvas->SetMetrics({200, 100}, 2, {400, 200});
        root->SetSizeDelta({200, 100});
        if (withImage) Tag(root->AddComponent<Image>());
        return root;
    }
    Image* AddImage(Node* parent, const std::string& name, Vector2 size = {40, 20}) {
        Node* node = parent->AddChild(name);
        node->SetSizeDelta(size);
        return Tag(node->AddComponent<Image>());
    }
    // The image is added first, so the first tag is 1/64, not 0. A red channel within 1 leaves
    // room for 64 images in a test.
    Image* Tag(Image* image) {
        images.push_back(image);
        image->SetColor({float(images.size()) / 64, 0, 0, 1});
        return image;
    }
    // The reverse of Tag: red 3/64 gives 3, which is index 2. An untagged vertex with red 0 wraps
    // round to a huge index, and at() throws instead of returning a wrong image.
    const Image* FromVertex(const DrawVertex& v) const {
        return images.at(std::size_t(std::lround(v.color.r * 64)) - 1);
    }

    DrawList Draw() {
        DrawList list;
        CanvasRenderer::Build(scene, list);
        return list;
    }
    // Takes one name for every four vertices, so it counts on each image being drawn as a plain
    // quad.
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        DrawList list = Draw();
        for (std::size_t i = 0; i < list.Vertices().size(); i += 4)
            names.push_back(FromVertex(list.Vertices()[i])->GetNode()->Name());
        return names;
    }
    float DrawnAlpha(const std::string& name) {
        DrawList list = Draw();
        for (const DrawVertex& v : list.Vertices())
            if (FromVertex(v)->GetNode()->Name() == name) return v.color.a;
        ADD_FAILURE() << name << " was not drawn";
        return -1;
    }
    // The clip of the command that draws the named image.
    std::optional<Rect> DrawnClip(const std::string& name) {
        // Follows each command's range of indices to the vertices it uses, since the clip belongs
        // to the command and not to the vertex.
        DrawList list = Draw();
        for (const DrawCommand& command : list.Commands())
            for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i)
                if (FromVertex(list.Vertices()[list.Indices()[i]])->GetNode()->Name() == name)
                    return command.clip;
        ADD_FAILURE() << name << " was not drawn";
        // An empty result also means "drawn without a clip", so the failure above is what tells
        // the two apart.
        return {};
    }
    std::vector<std::string> Targets() {
        std::vector<RaycastTarget> targets;
        CanvasRenderer::CollectRaycastTargets(scene, targets);
        std::vector<std::string> names;
        for (const RaycastTarget& t : targets) names.push_back(t.graphic->GetNode()->Name());
        return names;
    }

    // A canvas "UI" holding P (with children P1 and P2) and Q.
    void MakeTree() {
        // The canvas gets no image of its own, so the lists hold just P, P1, P2 and Q.
        ui = MakeCanvas("UI", 0, false);
        p = AddImage(ui, "P")->GetNode();
        AddImage(p, "P1");
        AddImage(p, "P2");
        q = AddImage(ui, "Q")->GetNode();
    }

    Scene scene;
    // The position in this list plus one is the image's tag, so entries must not be removed or
    // reordered.
    std::vector<Image*> images;
    Node* ui = nullptr;
    Node* p = nullptr;
    Node* q = nullptr;
};

using Names = std::vector<std::string>;

// A and C tie at 5 and keep the order in which they were made. The disabled and the hidden canvas
// have the lowest order, so they would come first if they were drawn.
TEST_F(CanvasRendererTest, CanvasesDrawInSortingOrderThenInSceneOrder) {
    Node* a = MakeCanvas("A", 5);
    MakeCanvas("B", -1);
    MakeCanvas("C", 5);
    AddImage(scene.CreateRoot("NoCanvas"), "Loose");
    MakeCanvas("Disabled", -5)->GetComponent<Canvas>()->SetEnabled(false);
    MakeCanvas("Hidden", -5)->SetActive(false);
    EXPECT_EQ(Drawn(), (Names{"B", "A", "C"}));
    a->GetComponent<Canvas>()->SetSortingOrder(-2);
    EXPECT_EQ(Drawn(), (Names{"A", "B", "C"}));
}

// Half alone gives 0.5, so the 1 used without a canvas is not a lower limit. With both canvases
// the larger scale wins.
TEST_F(CanvasRendererTest, TheListsTextureScaleIsTheFinestCanvasScale) {
    EXPECT_EQ(Draw().TextureScale(), 1) << "without a canvas";
    MakeCanvas("Half", 0)->GetComponent<Canvas>()->SetMetrics({800, 400}, 0.5f, {400, 200});
    EXPECT_EQ(Draw().TextureScale(), 0.5f);
    MakeCanvas("Double", 1);
    EXPECT_EQ(Draw().TextureScale(), 2) << "no canvas may draw its sprites enlarged from a smaller copy";
}

TEST_F(CanvasRendererTest, TreesDrawDepthFirstInSiblingOrder) {
    MakeTree();
    EXPECT_EQ(Drawn(), (Names{"P", "P1", "P2", "Q"}));
    q->SetAsFirstSibling();
    p->Find("P2")->SetSiblingIndex(0);
    EXPECT_EQ(Drawn(), (Names{"Q", "P", "P2", "P1"}));
}

// P1 gets its parent group's 0.5 times its own group's 0.5 times its colour's 0.8, which is 0.2.
// The disabled group on Q counts for nothing.
TEST_F(CanvasRendererTest, CanvasGroupAlphasMultiplyDownTheTree) {
    MakeTree();
    p->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node* p1 = p->Find("P1");
    p1->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    p1->GetComponent<Image>()->SetAlpha(0.8f);
    auto* ignored = q->AddComponent<CanvasGroup>();
    ignored->SetAlpha(0.1f);
    ignored->SetEnabled(false);
    EXPECT_FLOAT_EQ(DrawnAlpha("P"), 0.5f);
    EXPECT_FLOAT_EQ(DrawnAlpha("P1"), 0.2f);
    EXPECT_FLOAT_EQ(DrawnAlpha("P2"), 0.5f);
    EXPECT_FLOAT_EQ(DrawnAlpha("Q"), 1);
}

TEST_F(CanvasRendererTest, AFullyFadedGroupIsNotDrawnButStillBlocksThePointer) {
    MakeTree();
    p->AddComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_EQ(Drawn(), (Names{"Q"}));
    EXPECT_EQ(Targets(), (Names{"P", "P1", "P2", "Q"}));
}

// An inactive node takes its whole subtree with it, while a disabled graphic leaves out itself
// alone and its children stay.
TEST_F(CanvasRendererTest, InactiveNodesAndDisabledGraphicsAreSkipped) {
    MakeTree();
    p->SetActive(false);
    EXPECT_EQ(Drawn(), (Names{"Q"}));
    EXPECT_EQ(Targets(), (Names{"Q"}));
    p->SetActive(true);
    p->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Names{"P1", "P2", "Q"}));
    EXPECT_EQ(Targets(), (Names{"P1", "P2", "Q"}));
}

// The image's own flag takes out Q alone. The group's flag takes out P and everything below it,
// though they are still drawn, and stops counting once the group is disabled.
TEST_F(CanvasRendererTest, RaycastTargetsComeInDrawingOrderWithoutTheOnesThatLetThePointerThrough) {
    MakeTree();
    Node* top = MakeCanvas("Top", 1);
    MakeCanvas("Bottom", -1);
    q->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(Targets(), (Names{"Bottom", "P", "P1", "P2", "Top"}));

    auto* group = p->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Targets(), (Names{"Bottom", "Top"}));
    EXPECT_EQ(Drawn(), (Names{"Bottom", "P", "P1", "P2", "Q", "Top"}));
    group->SetEnabled(false);
    EXPECT_EQ(Targets(), (Names{"Bottom", "P", "P1", "P2", "Top"}));

    std::vector<RaycastTarget> targets;
    CanvasRenderer::CollectRaycastTargets(scene, targets);
    EXPECT_EQ(targets.back().canvas, top->GetComponent<Canvas>());
    EXPECT_EQ(targets[1].canvas, ui->GetComponent<Canvas>());
}

TEST_F(CanvasRendererTest, RaycastTargetsMapTheirNodeToTheScreenAsDrawn) {
    MakeTree();
    p->SetAnchoredPosition({30, -10});
    p->SetLocalScale({2, 1, 1});
    Node* p1 = p->Find("P1");
    p1->SetAnchoredPosition({5, 5});
    std::vector<RaycastTarget> targets;
    CanvasRenderer::CollectRaycastTargets(scene, targets);
    ASSERT_EQ(targets[1].graphic->GetNode(), p1);
    // P1's bottom-left corner: (5 - 20) * 2 + 30 = 0 units right, 5 - 10 - 10 = -15 up.
    Vector2 corner = targets[1].localToScreen.Apply(p1->GetRect().Min());
    // The canvas centre is pixel (200, 100) and screen y grows downwards, so 0 and -15 units
    // become 200 + 0 * 2 and 100 + 15 * 2.
    EXPECT_NEAR(corner.x, 200, 1e-3);
    EXPECT_NEAR(corner.y, 130, 1e-3);
    DrawList list = Draw();
    // P fills vertices 0 to 3, so vertex 4 is the first corner of P1. Exact equality shows that
    // drawing and raycasting use the same transform.
    EXPECT_EQ(list.Vertices()[4].position, corner);
}

TEST_F(CanvasRendererTest, RectMasksClipTheirSubtreeAndNest) {
    MakeTree();
    p->AddComponent<RectMask>();
    Node* p1 = p->Find("P1");
    p1->SetAnchoredPosition({20, 10});
    // The nested mask is cut to what both allow: x 200 to 240 and y 80 to 100, which is 40 by 20
    // pixels. A mask also clips the image on its own node.
    p1->AddComponent<RectMask>();
    // P spans screen x 160..240, y 80..120; P1 spans x 200..280, y 60..100.
    const Rect pClip{160, 80, 80, 40}, p1Clip{200, 80, 40, 20};
    EXPECT_EQ(DrawnClip("P"), pClip);
    EXPECT_EQ(DrawnClip("P1"), p1Clip);
    EXPECT_EQ(DrawnClip("P2"), pClip);
    EXPECT_EQ(DrawnClip("Q"), std::nullopt);

    std::vector<RaycastTarget> targets;
    CanvasRenderer::CollectRaycastTargets(scene, targets);
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_EQ(targets[1].clip, p1Clip);
    EXPECT_EQ(targets[3].clip, std::nullopt);

    // This puts P1 at x 360 to 440, clear of P's 160 to 240. The common clip is empty, so P1 is
    // neither drawn nor hit.
    p1->SetAnchoredPosition({100, 100});
    EXPECT_EQ(Drawn(), (Names{"P", "P2", "Q"}));
    EXPECT_EQ(Targets(), (Names{"P", "P2", "Q"}));
}

}  // namespace
}  // namespace engine
