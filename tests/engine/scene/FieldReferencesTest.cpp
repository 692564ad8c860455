/*
 * Checks that FieldReferences::Of finds the nodes and components a component refers to by way of
 * its Fields method. Holder offers single references, a list, an unset reference and plain numbers
 * under the names it gives the visitor. Those names come back as the keys of the result, with an
 * index added for list elements.
 */
#include "engine/scene/FieldReferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class Pointee : public Component {};

// Numbers beside the references, an unsigned one among them, must not read as references.
class Holder : public Component {
public:
    Ref<Node> panel;
    Ref<Pointee> button;
    Ref<Pointee> missing;
    std::vector<Ref<Node>> stars;
    std::uint32_t seed = 0;
    int count = 3;

    void Fields(FieldVisitor& v) override {
        v.Field("panel", panel);
        v.Field("button", button);
        v.Field("missing", missing);
        v.Field("stars", stars);
        v.Field("seed", seed);
        v.Field("count", count);
    }
};

TEST(FieldReferencesTest, NamesEveryNodeAndComponentAFieldHoldsAndNothingElse) {
    Scene scene;
    Node* root = scene.CreateRoot("Window");
    Node* panel = root->AddChild("Panel");
    Node* buttonNode = panel->AddChild("BtnOk");
    auto* pointee = buttonNode->AddComponent<Pointee>();
    Node* star1 = panel->AddChild("Star1");
    Node* star2 = panel->AddChild("Star2");
    auto* holder = root->AddComponent<Holder>();
    holder->panel = Ref<Node>(panel);
    holder->button = Ref<Pointee>(pointee);
    holder->stars = {Ref<Node>(star1), Ref<Node>(star2)};
    holder->seed = 0;

    auto references = FieldReferences::Of(*holder);
    // One panel, one button and two stars make 4; the unset reference and both numbers add
    // nothing.
    ASSERT_EQ(references.size(), 4u);
    EXPECT_EQ(references["panel"].node, panel);
    EXPECT_EQ(references["panel"].component, nullptr);
    // A component reference reports the component and the node that carries it, while a node
    // reference leaves component null.
    EXPECT_EQ(references["button"].node, buttonNode);
    EXPECT_EQ(references["button"].component, pointee);
    EXPECT_EQ(references["stars[0]"].node, star1);
    EXPECT_EQ(references["stars[1]"].node, star2);
    EXPECT_FALSE(references.count("missing"));
    EXPECT_FALSE(references.count("seed"));
}

}  // namespace
}  // namespace engine
