/*
 * Covers the way from JSON text to a tree of nodes, from one tree to a copy, and from a tree back
 * to JSON. Target and Linker are registered here so that templates can name them, and Linker's
 * Fields offers many kinds of field to the visitor. Template::Parse builds a tree outside any
 * scene, where nothing wakes; Instantiate then copies it below a live parent, with references in
 * place before Awake. The malformed cases pin the error text, which names the source and, for
 * faults in the content, the JSON path.
 */
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/NodeTree.h"

namespace engine {
namespace {

// Stands in JSON as its number, so 2 reads as Left, while the string "up" is refused.
enum class Direction { Up = 0, Down = 1, Left = 2 };

// A plain struct with its own Fields nests inside a component, and its part of an error path
// follows the outer name, as in config/direction.
struct FlyConfig {
    float duration = 0.5f;
    Direction direction = Direction::Up;
    void Fields(FieldVisitor& v) {
        v.Field("duration", duration);
        v.Field("direction", direction);
    }
};

class Target : public Component {
public:
    int hits = 0;
    std::string label = "none";
    void Fields(FieldVisitor& v) override { v.Field("label", label); }
};

class Linker : public Component {
public:
    Ref<Node> node;
    Ref<Target> target;
    std::vector<Ref<Node>> list;
    FlyConfig config;
    std::vector<std::string> names;
    Vector2 offset;
    Color tint = Color::White();
    // Stays -1 until Awake, which sets 1 if target was already set and 0 if not. It is left out of
    // Fields, so a copy starts again from -1 and shows what its own Awake saw.
    int awakeSawTarget = -1;

    void Fields(FieldVisitor& v) override {
        v.Field("node", node);
        v.Field("target", target);
        v.Field("list", list);
        v.Field("config", config);
        v.Field("names", names);
        v.Field("offset", offset);
        v.Field("tint", tint);
    }

protected:
    void Awake() override { awakeSawTarget = target ? 1 : 0; }
};

// Makes the class known under the name that a template gives as "type"; an unregistered name is an
// error when parsing.
ENGINE_COMPONENT(Target);
ENGINE_COMPONENT(Linker);

// Reference paths start at the node that carries the component, with "." for that node itself. The
// root's Linker points down to Panel and Label, so its references can only be resolved once the
// children exist. "target" names a node too, but is resolved to the Target component on it.
const char* kWindow = R"({
  "name": "Window",
  "sizeDelta": [400, 300],
  "components": [{"type": "Linker", "node": "Panel/Label", "target": "Panel", "list": [".", "Panel"],
                  "config": {"duration": 2, "direction": 2}, "names": ["a", "b"], "offset": [3, 4],
                  "tint": "#FF000080"}],
  "children": [
    {"name": "Panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
     "components": [{"type": "Target", "label": "panel"}],
     "children": [{"name": "Label", "active": false, "tag": "Text"}]}
  ]
})";

TEST(TemplateTest, BuildsTheTreeWithFieldsAndResolvedReferences) {
    // The second argument is only the name used in error messages; no such file is read. The
    // result owns the tree, so it must outlive the root and linker taken from it.
    auto built = Template::Parse(kWindow, "window.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    Node& root = *built.Value();
    auto* linker = root.GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->node.Get(), root.Find("Panel/Label"));
    EXPECT_EQ(linker->target.Get(), root.Find("Panel")->GetComponent<Target>());
    ASSERT_EQ(linker->list.size(), 2u);
    EXPECT_EQ(linker->list[0].Get(), &root);
    EXPECT_FLOAT_EQ(linker->config.duration, 2);
    EXPECT_EQ(linker->config.direction, Direction::Left);
    EXPECT_EQ(linker->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(linker->offset, Vector2(3, 4));
    // The last two hex digits of the tint are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(linker->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(root.Find("Panel")->GetComponent<Target>()->label, "panel");
    EXPECT_FALSE(root.Find("Panel/Label")->ActiveSelf());
    EXPECT_EQ(root.Find("Panel/Label")->Tag(), "Text");
    // A template's tree is outside any scene: nothing has woken.
    EXPECT_EQ(linker->awakeSawTarget, -1);
}

TEST(TemplateTest, InstantiatePointsInternalReferencesIntoTheCopy) {
    HeadlessRunner runner;
    auto prototype = Template::Parse(kWindow, "window.json");
    ASSERT_TRUE(prototype.Ok());
    Node* parent = runner.GetScene().CreateRoot("UI");
    Node* a = Instantiate(*prototype.Value(), parent);
    // The second copy is made from the first, which is already live in the scene, so its
    // references must be moved from one copy to the other and not just from the prototype.
    Node* b = Instantiate(*a, parent);
    ASSERT_TRUE(a && b);
    for (Node* copy : {a, b}) {
        auto* linker = copy->GetComponent<Linker>();
        EXPECT_EQ(linker->node.Get(), copy->Find("Panel/Label"));
        EXPECT_EQ(linker->target.Get(), copy->Find("Panel")->GetComponent<Target>());
        EXPECT_EQ(linker->list[1].Get(), copy->Find("Panel"));
        // Fields are in place before the copy wakes.
        EXPECT_EQ(linker->awakeSawTarget, 1);
        EXPECT_FLOAT_EQ(linker->config.duration, 2);
    }
    // Guards against both copies sharing one Panel, which the checks inside the loop could not
    // tell apart from the outside.
    EXPECT_NE(a->Find("Panel"), b->Find("Panel"));
    EXPECT_EQ(parent->ChildCount(), 2);
}

TEST(TemplateTest, InstantiateKeepsReferencesToOutsideObjects) {
    HeadlessRunner runner;
    Node* outside = runner.GetScene().CreateRoot("Outside");
    auto* outsideTarget = outside->AddComponent<Target>();
    Node* original = runner.GetScene().CreateRoot("Original");
    auto* linker = original->AddComponent<Linker>();
    linker->node = Ref<Node>(outside);
    linker->target = Ref<Target>(outsideTarget);
    // Outside is not part of the copied tree and has no counterpart in the copy, so both
    // references keep their old targets.
    Node* copy = Instantiate(*original, runner.GetScene().CreateRoot("Parent"));
    auto* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->node.Get(), outside);
    EXPECT_EQ(copied->target.Get(), outsideTarget);
}

TEST(TemplateTest, InstantiateTellsApartSiblingsOfTheSameName) {
    HeadlessRunner runner;
    Node* original = runner.GetScene().CreateRoot("Row");
    original->AddChild("Cell");
    Node* second = original->AddChild("Cell");
    // Both children answer to the path "Cell", so a reference carried over by name could land on
    // the first one. The copy must point to its child at index 1.
    original->AddComponent<Linker>()->node = Ref<Node>(second);
    Node* copy = Instantiate(*original, runner.GetScene().CreateRoot("Parent"));
    EXPECT_EQ(copy->GetComponent<Linker>()->node.Get(), copy->GetChild(1));
}

struct BadTemplate {
    // A std::string and not a literal pointer, because DeepTemplate builds its text at run time.
    std::string json;
    const char* expected;
};

// A chain of `depth` nodes, each the only child of the one before.
std::string DeepTemplate(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    // The leaf sits inside the wrappers: a depth of 1 gives {"name": "n", "children": [{"name":
    // "leaf"}]}.
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

class MalformedTemplateTest : public ::testing::TestWithParam<BadTemplate> {};

TEST_P(MalformedTemplateTest, NamesTheFileAndTheJsonPath) {
    LogCapture quiet;
    auto built = Template::Parse(GetParam().json, "broken.json");
    ASSERT_FALSE(built.Ok());
    EXPECT_NE(built.ErrorMessage().find("broken.json: "), std::string::npos) << built.ErrorMessage();
    EXPECT_NE(built.ErrorMessage().find(GetParam().expected), std::string::npos) << built.ErrorMessage();
}

// 1e400 is too large for a double and already fails as JSON, while 1e39 parses but exceeds a
// 32-bit float, so it fails at its field with a path. The indexes 4294967296 (2^32) and
// 18446744073709551615 (2^64 - 1) would become 0 and -1 if cut to 32 bits; they must be refused as
// they stand. Misspelt keys such as "lable" and "sizedelta" are errors and are not skipped. In a
// path, array positions appear as numbers, as in /children/0/components/0/label.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTemplateTest,
    ::testing::Values(
        BadTemplate{"{\"name\": ", "malformed JSON"},
        BadTemplate{"{\"localPosition\": [1e400, 0, 0]}", "malformed JSON"},
        BadTemplate{DeepTemplate(3000), "nested deeper than 512"},
        BadTemplate{R"({"name": "c", "components": [{"type": "Canvas", "worldCamera": {"external": 3}}]})",
                    "names no outside object"},
        BadTemplate{"[1, 2]", "/: expected a node object"},
        BadTemplate{R"({"components": [{"type": "Nope"}]})",
                    "/components/0/type: unknown component type \"Nope\""},
        BadTemplate{R"({"components": [{"label": "x"}]})",
                    "/components/0: expected an object with a \"type\""},
        BadTemplate{R"({"children": [{"components": [{"type": "Target", "label": 5}]}]})",
                    "/children/0/components/0/label: "},
        BadTemplate{R"({"components": [{"type": "Target", "lable": "x"}]})",
                    "/components/0/lable: Target has no field of that name"},
        BadTemplate{R"({"sizeDelta": [1]})", "/sizeDelta: expected [x, y]"},
        BadTemplate{R"({"sizedelta": [1, 2]})", "/sizedelta: unknown node key"},
        BadTemplate{R"({"components": [{"type": "Linker", "node": "Missing/Path"}]})",
                    "/components/0/node: no node at \"Missing/Path\""},
        BadTemplate{R"({"components": [{"type": "Linker", "target": "."}]})",
                    "/components/0/target: the node holds no component"},
        BadTemplate{R"({"components": [{"type": "Linker", "node": [4294967296]}]})",
                    "/components/0/node: no node at [4294967296]"},
        BadTemplate{R"({"children": [{}], "components": [{"type": "Linker", "node": [0, 18446744073709551615]}]})",
                    "/components/0/node: no node at [0,18446744073709551615]"},
        BadTemplate{R"({"components": [{"type": "Linker", "target": {"node": ".", "index": 4294967296}}]})",
                    "/components/0/target: the node holds no component"},
        BadTemplate{R"({"components": [{"type": "Linker", "config": {"direction": "up"}}]})",
                    "/components/0/config/direction: "},
        BadTemplate{R"({"components": [{"type": "Linker", "config": {"duration": 1e39}}]})",
                    "/components/0/config/duration: [json.exception.out_of_range.406] "
                    "(/components/0/config/duration) the number 1e+39 does not fit a field of 32-bit floats"},
        BadTemplate{R"({"children": {"name": "x"}})", "/children: expected an array"}));

TEST(TemplateTest, LoadReportsAMissingFile) {
    auto built = Template::Load("/nonexistent/window.json");
    ASSERT_FALSE(built.Ok());
    // Compares the whole message: a file that cannot be read gives its path and the reason, with
    // no JSON path.
    EXPECT_EQ(built.ErrorMessage(), "/nonexistent/window.json: cannot be read");
}

TEST(TemplateTest, WrittenTreeReadsBackTheSame) {
    auto built = Template::Parse(kWindow, "window.json");
    ASSERT_TRUE(built.Ok());
    NodeTree writer(built.Value().get());
    // The two trees hold different objects, so their references cannot be compared by address.
    // Their written forms can: write, build from that, write again, and both JSON values must
    // match.
    nlohmann::json once = writer.Write(*built.Value());
    NodeTree reader(built.Value().get());
    auto again = reader.Build(once);
    ASSERT_TRUE(again.Ok()) << again.ErrorMessage();
    NodeTree second(again.Value().get());
    EXPECT_EQ(second.Write(*again.Value()), once);
}

}  // namespace
}  // namespace engine
