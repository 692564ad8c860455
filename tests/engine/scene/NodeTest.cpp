/*
 * Exercises Node on its own and inside scenes: lookup by type, name and path, sibling order,
 * parenting, activity, and the layout and transform arithmetic. Most tests build a small tree in a
 * bare Scene, change it and read the result back directly. The type lookup test needs a
 * HeadlessRunner, because a destroyed component only leaves its node when a frame ends.
 * NodeRectChangeTest runs one shared body over a table of changes, each with the rectangle it must
 * lead to.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {

// Tolerance for results that pass through float arithmetic, rotation above all, where exact
// equality would be too strict.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

class Shape : public Component {};
class Square : public Shape {};
class Circle : public Shape {};

// Lookups by type are kept between frames; each change of the node's components must show at once,
// asked before and after it, through a base class and through the exact type.
TEST(NodeTest, LookupsByTypeFollowEveryChangeOfTheComponents) {
    HeadlessRunner runner;
    Node* n = runner.GetScene().CreateRoot("N");
    // Belongs to no scene, so the same checks also cover a node that the runner's scene does not
    // hold.
    Node loose("Loose");
    for (Node* node : {n, &loose}) {
        SCOPED_TRACE(node->Name());
        EXPECT_EQ(node->GetComponent<Shape>(), nullptr);
        Square* square = node->AddComponent<Square>();
        EXPECT_EQ(node->GetComponent<Shape>(), square);
        EXPECT_EQ(node->GetComponent<const Square>(), square);
        EXPECT_EQ(node->GetComponent<Circle>(), nullptr);
        Circle* circle = node->AddComponent<Circle>();
        EXPECT_EQ(node->GetComponent<Circle>(), circle);
        std::vector<Shape*> shapes;
        // Visits matches in the order they were added. The lookup for another type inside the
        // callback must neither disturb the walk nor give a different answer.
        node->ForEachComponentOf<Shape>([&](Shape& shape) {
            shapes.push_back(&shape);
            EXPECT_EQ(node->GetComponent<Circle>(), circle) << "a lookup inside the walk";
        });
        EXPECT_EQ(shapes, (std::vector<Shape*>{square, circle}));
        Destroy(square);
        // Destroy only marks the square; the end of this frame removes it. From then on the
        // pointer dangles and the first Shape is the circle.
        runner.Step();
        EXPECT_EQ(node->GetComponent<Shape>(), circle);
        EXPECT_EQ(node->GetComponent<Square>(), nullptr);
    }
}

TEST(NodeTest, FindsChildrenByNameAndPath) {
    Scene scene;
    Node* root = scene.CreateRoot("UI");
    Node* panel = root->AddChild("Panel");
    Node* button = panel->AddChild("Button");
    // A path given to a node starts below it and leaves out its own name, whereas the scene's Find
    // and Path() begin with the root's name.
    EXPECT_EQ(root->Find("Panel/Button"), button);
    EXPECT_EQ(root->Find("."), root);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(scene.Find("UI/Panel"), panel);
    EXPECT_EQ(button->Path(), "UI/Panel/Button");
    EXPECT_EQ(button->RelativePath(root).value(), "Panel/Button");
    // The root does not lie below the button, so there is no relative path and the optional is
    // empty.
    EXPECT_FALSE(root->RelativePath(button).has_value());
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST(NodeTest, SiblingOrderCanBeChanged) {
    Scene scene;
    Node* root = scene.CreateRoot("R");
    Node* a = root->AddChild("A");
    Node* b = root->AddChild("B");
    Node* c = root->AddChild("C");
    // The order goes from A B C to B C A here, then to C B A when C moves to index 0, and to A C B
    // when A moves to the front.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    a->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), a);
}

TEST(NodeTest, RefusesToBecomeItsOwnDescendant) {
    Scene scene;
    LogCapture log;
    Node* a = scene.CreateRoot("A");
    Node* b = a->AddChild("B");
    // B already lies below A, so this would close a loop. The call is refused with a log entry and
    // the tree stays as it was.
    a->SetParent(b);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_TRUE(log.Contains("cannot become a child"));
}

TEST(NodeTest, ActiveInHierarchyFollowsAncestors) {
    Scene scene;
    Node* a = scene.CreateRoot("A");
    Node* b = a->AddChild("B");
    Node* c = b->AddChild("C");
    EXPECT_TRUE(c->ActiveInHierarchy());
    a->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    // Turns off C's own flag while A is off. When A comes back, B follows it but C stays inactive
    // because of that flag.
    c->SetActive(false);
    a->SetActive(true);
    EXPECT_TRUE(b->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy());
    // A node outside any scene does not count as active in the hierarchy, although it has no
    // inactive ancestor.
    Node detached("Template");
    EXPECT_FALSE(detached.ActiveInHierarchy());
}

// A stretched child inside a 200 x 100 parent, with the parent's pivot at its centre.
TEST(NodeTest, AnchorsOffsetsAndRectFollowTheParent) {
    Scene scene;
    Node* parent = scene.CreateRoot("Parent");
    parent->SetSizeDelta({200, 100});
    Node* child = parent->AddChild("Child");
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    // The anchors span the whole parent, so the offsets are insets from its edges: x runs from
    // -100 + 10 = -90 to 100 - 30 = 70, which is 160 wide, and y from -50 + 20 = -30 to 50 - 40 =
    // 10, which is 40 high.
    Rect r = child->GetRect();
    EXPECT_NEAR(r.width, 160, kEps);
    EXPECT_NEAR(r.height, 40, kEps);
    EXPECT_EQ(child->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(child->OffsetMax(), Vector2(-30, -40));
    // Parent spans x -100..100; the child's centre sits at (-100 + 10 + 80, -50 + 20 + 20).
    ExpectNear(child->LocalPosition(), {-10, -10, 0});
}

// A rectangle read once must not outlive a change that moves it: of the node, of its parent, or of which
// parent it has.
struct RectChange {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; all they may touch
    // arrives as the three nodes.
    void (*change)(Node& parent, Node& child, Node& other);
    // Measured from the child's own pivot: with the pivot at the centre, a 300 x 50 rectangle
    // starts at (-150, -25).
    Rect expected;
};

class NodeRectChangeTest : public ::testing::TestWithParam<RectChange> {};

TEST_P(NodeRectChangeTest, TheRectFollowsIt) {
    Scene scene;
    Node* parent = scene.CreateRoot("Parent");
    parent->SetSizeDelta({200, 100});
    Node* other = scene.CreateRoot("Other");
    other->SetSizeDelta({400, 300});
    Node* child = parent->AddChild("Child");
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    // With the anchors at the parent's corners, a size delta of 0 makes the child exactly as large
    // as the parent, 200 x 100.
    child->SetSizeDelta({0, 0});
    // This read must come before the change; without it there would be no earlier rectangle that
    // could wrongly survive.
    ASSERT_NEAR(child->GetRect().width, 200, kEps);
    GetParam().change(*parent, *child, *other);
    const Rect r = child->GetRect();
    const Rect& expected = GetParam().expected;
    EXPECT_NEAR(r.x, expected.x, kEps);
    EXPECT_NEAR(r.y, expected.y, kEps);
    EXPECT_NEAR(r.width, expected.width, kEps);
    EXPECT_NEAR(r.height, expected.height, kEps);
}

// Each row changes one input of the 200 x 100 child. OwnSize gives 200 - 20 = 180 by 100 + 10 =
// 110. OwnOffsets pulls the right edge in by 100, and OwnAnchors halves the anchor span, so both
// end 100 wide. OwnPivot keeps the size and only moves the origin to the corner. NewParent
// stretches the child over the other root, 400 x 300.
INSTANTIATE_TEST_SUITE_P(
    Changes, NodeRectChangeTest,
    ::testing::Values(
        RectChange{"ParentSize", [](Node& p, Node&, Node&) { p.SetSizeDelta({300, 50}); }, {-150, -25, 300, 50}},
        RectChange{"ParentSizeWithAnchors", [](Node& p, Node&, Node&) { p.SetSizeWithCurrentAnchors({80, 60}); },
                   {-40, -30, 80, 60}},
        RectChange{"OwnSize", [](Node&, Node& c, Node&) { c.SetSizeDelta({-20, 10}); }, {-90, -55, 180, 110}},
        RectChange{"OwnOffsets", [](Node&, Node& c, Node&) { c.SetOffsetMax({-100, 0}); }, {-50, -50, 100, 100}},
        RectChange{"OwnAnchors", [](Node&, Node& c, Node&) { c.SetAnchorMax({0.5f, 1}); }, {-50, -50, 100, 100}},
        RectChange{"OwnPivot", [](Node&, Node& c, Node&) { c.SetPivot({0, 0}); }, {0, 0, 200, 100}},
        RectChange{"NewParent", [](Node&, Node& c, Node& o) { c.SetParent(&o); }, {-200, -150, 400, 300}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NodeTest, CornerAnchoredChildSitsAtItsAnchor) {
    Scene scene;
    Node* parent = scene.CreateRoot("Parent");
    parent->SetSizeDelta({200, 100});
    Node* child = parent->AddChild("Child");
    child->SetAnchorMin({1, 1});
    child->SetAnchorMax({1, 1});
    child->SetPivot({1, 1});
    // The anchor is the parent's top right corner, (100, 50) from its centre. The child's pivot
    // sits 5 left of and 5 below it, at (95, 45).
    child->SetAnchoredPosition({-5, -5});
    ExpectNear(child->LocalPosition(), {95, 45, 0});
    // Works the other way round: local (0, 0) minus the anchor point (100, 50) gives the anchored
    // position (-100, -50). The z value has no part in it.
    child->SetLocalPosition({0, 0, 3});
    EXPECT_EQ(child->AnchoredPosition(), Vector2(-100, -50));
}

TEST(NodeTest, WorldPositionRoundTripsThroughScaleAndRotation) {
    Scene scene;
    Node* parent = scene.CreateRoot("Parent");
    parent->SetLocalPosition({100, 50, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    Node* child = parent->AddChild("Child");
    child->SetLocalPosition({10, 0, 0});
    // Rotated a quarter turn and doubled: local +x points along world +y.
    ExpectNear(child->Position(), {100, 70, 0});
    // Setting a world position has to undo the parent's transform: (0, 0) less (100, 50) is (-100,
    // -50), turned back a quarter turn (-50, 100), and halved (-25, 50) as the local position.
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, 4, 0})), {3, 4, 0});
}

TEST(NodeTest, ReparentingKeepsWorldPositionWhenAsked) {
    Scene scene;
    Node* a = scene.CreateRoot("A");
    a->SetLocalPosition({100, 0, 0});
    Node* b = scene.CreateRoot("B");
    b->SetLocalPosition({-50, 0, 0});
    Node* child = a->AddChild("Child");
    child->SetLocalPosition({10, 10, 0});
    // With true the world position (110, 10) is kept, so under B the local one becomes 110 + 50 =
    // 160.
    child->SetParent(b, true);
    ExpectNear(child->Position(), {110, 10, 0});
    // With false the local (160, 10) is carried over unchanged, and the child jumps in the world
    // instead.
    child->SetParent(a, false);
    ExpectNear(child->LocalPosition(), {160, 10, 0});
}

TEST(NodeTest, WorldCornersOfAScaledRect) {
    Scene scene;
    Node* n = scene.CreateRoot("N");
    n->SetSizeDelta({10, 20});
    n->SetLocalScale({2, 1, 1});
    Vector3 corners[4];
    // The corners run from bottom left to top left, top right and bottom right. Scaling x by 2
    // makes the 10 x 20 rectangle 20 wide, hence 10 to each side of the centre.
    n->GetWorldCorners(corners);
    ExpectNear(corners[0], {-10, -10, 0});
    ExpectNear(corners[1], {-10, 10, 0});
    ExpectNear(corners[2], {10, 10, 0});
    ExpectNear(corners[3], {10, -10, 0});
}

}  // namespace
}  // namespace engine
