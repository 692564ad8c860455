/*
 * Drives an input field as a player would and checks its text, caret, label, placeholder and
 * notifications. Clicks, typed text, edit keys and compositions are queued in a headless scene and
 * reach the static Input when a frame is stepped, so a test steps before it looks at the result;
 * Tap takes that step itself. Calls made straight on the field, such as SetText, show their effect
 * without a frame. FieldScene supplies the field and records what its listeners hear, while the
 * last two tests build their own field, one with a real label and one from a template.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/PointerTestScene.h"

namespace engine {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the Text component: remembers what the field last showed.
class ShownText : public Graphic, public ITextDisplay {
public:
    void SetText(std::string value) override { shown = std::move(value); }
    // The marker differs from the empty string, so a test that expects "" proves that the field
    // really wrote to its label.
    std::string shown = "(never set)";
};

// The template test at the end names this class as "ShownText", so it has to be registered as a
// component.
ENGINE_COMPONENT(ShownText);

// A field covering 100,100 to 300,150, with a label and a placeholder over the same area. The
// listeners capture this, so an instance must stay where it was constructed and not be copied or
// moved.
struct FieldScene {
    FieldScene() {
        Node* node = ui.AddRect("Name", {100, 100}, {200, 50});
        label = ui.AddRect(node, "Label", {100, 100}, {200, 50})->AddComponent<ShownText>();
        label->SetRaycastTarget(false);
        hint = ui.AddRect(node, "Hint", {100, 100}, {200, 50})->GetComponent<Graphic>();
        hint->SetRaycastTarget(false);
        field = node->AddComponent<InputField>();
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    void Focus() { ui.Tap({150, 120}); }

    // Declared before the scene: a field still focused at teardown ends its editing.
    Texts changes;
    Texts ends;
    PointerTestScene ui;
    InputField* field;
    ShownText* label;
    Graphic* hint;
};

TEST(InputFieldTest, AClickFocusesItAndAsksForTextInputWithTheRightKeyboardUnderTheField) {
    for (auto type : {InputField::ContentType::Standard, InputField::ContentType::Email}) {
        FieldScene s;
        s.field->SetContentType(type);
        EXPECT_FALSE(s.field->IsFocused());
        // Input is static and outlives the scene of the previous round, which left the same
        // rectangle there. Clearing it makes sure that the area checked below comes from this
        // focus.
        Input::SetTextInputArea({});
        s.Focus();
        EXPECT_TRUE(s.field->IsFocused());
        EXPECT_TRUE(Input::TextInputRequested());
        EXPECT_EQ(Input::TextInputArea(), (Rect{100, 100, 200, 50})) << "the field covers 100,100 to 300,150";
        EXPECT_EQ(Input::RequestedKeyboard(),
                  type == InputField::ContentType::Email ? KeyboardHint::Email : KeyboardHint::Default);
    }
}

TEST(InputFieldTest, TypedTextGoesInAtTheCaretAndTheKeysEditAroundIt) {
    struct Step {
        const char* typed;  // or else the key
        EditKey key;
        const char* text;
        int caret;
    };
    // Each row starts from the text and caret that the row before left. Two steps left put the
    // caret of "abc" at 1, so X lands between a and b; Backspace then takes the X before the caret
    // and Delete the b after it. Backspace at 0, and Delete and Right at the end, change nothing.
    const Step steps[] = {
        {"abc", {}, "abc", 3},
        {nullptr, EditKey::Left, "abc", 2},
        {nullptr, EditKey::Left, "abc", 1},
        {"X", {}, "aXbc", 2},
        {nullptr, EditKey::Backspace, "abc", 1},
        {nullptr, EditKey::Delete, "ac", 1},
        {nullptr, EditKey::Home, "ac", 0},
        {nullptr, EditKey::Backspace, "ac", 0},
        {nullptr, EditKey::End, "ac", 2},
        {nullptr, EditKey::Delete, "ac", 2},
        {nullptr, EditKey::Right, "ac", 2},
    };
    FieldScene s;
    s.Focus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.typed)
            s.ui.Type(step.typed);
        else
            s.ui.Key(step.key);
        s.ui.Step();
        EXPECT_EQ(s.field->GetText(), step.text);
        EXPECT_EQ(s.field->CaretPosition(), step.caret);
    }
    // Eleven steps give four notifications: caret moves, and deletions with nothing to delete, are
    // not reported.
    EXPECT_EQ(s.changes, (Texts{"abc", "aXbc", "abc", "ac"}));
    EXPECT_EQ(s.label->shown, "ac");
}

TEST(InputFieldTest, TheCaretMovesAndDeletesWholeCodePoints) {
    struct Step {
        const char* typed;
        EditKey key;
        const char* text;
        int caret;
    };
    // The caret counts code points, not bytes: "日本" takes six bytes in UTF-8 but leaves the caret
    // at 2. One Backspace has to remove all three bytes of 語, or broken UTF-8 would remain.
    const Step steps[] = {
        {"日本", {}, "日本", 2},
        {nullptr, EditKey::Left, "日本", 1},
        {"語", {}, "日語本", 2},
        {nullptr, EditKey::Backspace, "日本", 1},
        {nullptr, EditKey::Right, "日本", 2},
        {"é", {}, "日本é", 3},
        {nullptr, EditKey::Home, "日本é", 0},
        {nullptr, EditKey::Delete, "本é", 0},
        {nullptr, EditKey::Right, "本é", 1},
        {nullptr, EditKey::Delete, "本", 1},
        {nullptr, EditKey::Backspace, "", 0},
    };
    FieldScene s;
    s.Focus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.typed)
            s.ui.Type(step.typed);
        else
            s.ui.Key(step.key);
        s.ui.Step();
        EXPECT_EQ(s.field->GetText(), step.text);
        EXPECT_EQ(s.field->CaretPosition(), step.caret);
    }
}

TEST(InputFieldTest, OnlyWhatCouldBeTypedIsKept) {
    struct Case {
        const char* name;
        InputField::ContentType type;
        // Counted in code points; 0 sets no limit.
        int limit;
        const char* given;
        const char* kept;
    };
    // Bytes that form no whole character are dropped and their neighbours kept: the lone \x80
    // goes, the complete three-byte 日 stays, and the two bytes of an unfinished character at the
    // end go. The letter after \x80 must not be a hex digit, since a hex escape takes in all the
    // hex digits that follow it; a b there would become part of the escape.
    const Case cases[] = {
        {"plain", InputField::ContentType::Standard, 0, "Hello world", "Hello world"},
        {"limit in code points", InputField::ContentType::Standard, 3, "日本語です", "日本語"},
        {"control characters", InputField::ContentType::Standard, 0, "a\nb\tc\x7f", "abc"},
        {"broken UTF-8", InputField::ContentType::Standard, 0, "a\x80z\xE6\x97\xA5\xE6\x97", "az日"},
        {"overlong form", InputField::ContentType::Standard, 0, "\xC0\xAFok", "ok"},
        {"e-mail without spaces", InputField::ContentType::Email, 0, " me @ex ample.jp\xE3\x80\x80",
         "me@example.jp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldScene s;
        s.field->SetContentType(c.type);
        s.field->SetCharacterLimit(c.limit);
        s.field->SetText(c.given);
        EXPECT_EQ(s.field->GetText(), c.kept);
    }
}

// A Korean input method composes each syllable in place and commits it when the next one begins.
TEST(InputFieldTest, ACompositionShowsAtTheCaretAndOnlyItsCommittedTextGoesIn) {
    struct Step {
        const char* composing;  // what the input method shows
        const char* committed;  // typed in the same frame, before the composition, or null
        const char* text;
        const char* shown;
        // False in all rows, even the first three, where the text is still empty: a composition on
        // display is enough to hide the placeholder.
        bool placeholder;
    };
    // When ㄱ begins the next syllable, 한 is committed in the same frame, so the text becomes "한"
    // while the label shows "한ㄱ". At the end 글 is committed and the composition emptied, which
    // leaves text and label equal.
    const Step steps[] = {
        {"ㅎ", nullptr, "", "ㅎ", false},
        {"하", nullptr, "", "하", false},
        {"한", nullptr, "", "한", false},
        {"ㄱ", "한", "한", "한ㄱ", false},
        {"그", nullptr, "한", "한그", false},
        {"글", nullptr, "한", "한글", false},
        {"", "글", "한글", "한글", false},
    };
    FieldScene s;
    s.Focus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        if (step.committed) s.ui.Type(step.committed);
        s.ui.Compose(step.composing);
        s.ui.Step();
        EXPECT_EQ(s.field->GetText(), step.text);
        EXPECT_EQ(s.label->shown, step.shown);
        EXPECT_EQ(s.hint->Enabled(), step.placeholder);
    }
    EXPECT_EQ(s.changes, (Texts{"한", "한글"})) << "a composition changes nothing until it is committed";
}

TEST(InputFieldTest, ACompositionInTheMiddleShowsWhereTheCaretIsAndEndsWithTheEditing) {
    FieldScene s;
    s.Focus();
    s.ui.Type("ab");
    s.ui.Key(EditKey::Left);
    s.ui.Step();
    s.ui.Compose("にほ");
    s.ui.Step();
    EXPECT_EQ(s.label->shown, "aにほb");
    EXPECT_EQ(s.field->GetText(), "ab");
    // This point is on the screen but outside the field, so the press ends the editing. The
    // composed にほ is not committed, and the listener hears "ab".
    s.ui.Tap({380, 20});
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_EQ(Input::CompositionText(), "") << "closing the text input drops the composition";
    EXPECT_EQ(s.label->shown, "ab");
    EXPECT_EQ(s.ends, Texts{"ab"});
}

TEST(InputFieldTest, TypingStopsAtTheCharacterLimit) {
    FieldScene s;
    s.field->SetCharacterLimit(4);
    s.Focus();
    s.ui.Type("abcdef");
    s.ui.Step();
    EXPECT_EQ(s.field->GetText(), "abcd");
    s.ui.Key(EditKey::Home);
    s.ui.Key(EditKey::Delete);
    s.ui.Step();
    // Deleting the a left "bcd", so one more code point fits: 日 goes in at the caret and 本 is
    // dropped.
    s.ui.Type("日本");
    s.ui.Step();
    EXPECT_EQ(s.field->GetText(), "日bcd");
    EXPECT_EQ(s.field->CaretPosition(), 1);
}

TEST(InputFieldTest, AnEmailFieldRefusesTypedSpaces) {
    FieldScene s;
    s.field->SetContentType(InputField::ContentType::Email);
    s.Focus();
    s.ui.Type("a b");
    s.ui.Step();
    s.ui.Type(" ");
    s.ui.Step();
    EXPECT_EQ(s.field->GetText(), "ab");
    EXPECT_EQ(s.changes, Texts{"ab"});
}

TEST(InputFieldTest, EnterEndsTheEditing) {
    FieldScene s;
    s.Focus();
    s.ui.Type("hi");
    s.ui.Key(EditKey::Enter);
    // Queued in the same frame but after Enter, so the editing is already over when it is handled
    // and the text stays "hi".
    s.ui.Key(EditKey::Backspace);
    s.ui.Step();
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_FALSE(Input::TextInputRequested());
    EXPECT_EQ(s.ends, Texts{"hi"});
    s.ui.Type("more");
    s.ui.Step();
    EXPECT_EQ(s.field->GetText(), "hi");
    EXPECT_EQ(s.ends, Texts{"hi"});
}

TEST(InputFieldTest, PressingElsewhereEndsTheEditingAndAnotherFieldTakesTheInput) {
    FieldScene s;
    auto* other = s.ui.AddRect("Other", {100, 300}, {200, 50})->AddComponent<InputField>();
    s.Focus();
    s.ui.Type("first");
    s.ui.Step();
    s.ui.Tap({380, 20});
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_FALSE(Input::TextInputRequested());
    EXPECT_EQ(s.ends, Texts{"first"});
    s.Focus();
    // The focus passes straight from one field to the other. Text input must still be requested
    // afterwards, so the closing of the old field must not cancel the request of the new one.
    s.ui.Tap({150, 320});
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_TRUE(other->IsFocused());
    EXPECT_TRUE(Input::TextInputRequested());
    // The end of an editing is reported even when nothing was typed during it.
    EXPECT_EQ(s.ends, (Texts{"first", "first"}));
}

TEST(InputFieldTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
    FieldScene s;
    EXPECT_TRUE(s.hint->Enabled());
    EXPECT_EQ(s.label->shown, "");
    s.field->SetText("Taro");
    EXPECT_FALSE(s.hint->Enabled());
    EXPECT_EQ(s.label->shown, "Taro");
    s.field->SetTextWithoutNotify("");
    EXPECT_TRUE(s.hint->Enabled());
    EXPECT_EQ(s.changes, Texts{"Taro"});
}

TEST(InputFieldTest, TheCaretBlinksAndShowsAgainAfterAnEdit) {
    FieldScene s;
    EXPECT_FALSE(s.field->CaretVisible());
    s.Focus();
    EXPECT_TRUE(s.field->CaretVisible());
    // One long frame moves the blink on. Counted from the focus, the checks fall at about 0.7, 1.2
    // and 1.8, where the caret is off, on and off again.
    s.ui.runner.Step(1, 0.7);
    EXPECT_FALSE(s.field->CaretVisible());
    s.ui.runner.Step(1, 0.5);
    EXPECT_TRUE(s.field->CaretVisible());
    s.ui.runner.Step(1, 0.6);
    EXPECT_FALSE(s.field->CaretVisible());
    s.ui.Type("a");
    s.ui.Step();
    EXPECT_TRUE(s.field->CaretVisible());
}

// The caret follows the caret position along a real label's line, after any composition, and blinks.
TEST(InputFieldTest, TheCaretGraphicStandsWhereTheCaretIsAndBlinks) {
    PointerTestScene ui;
    Node* node = ui.AddRect("Name", {100, 100}, {200, 50});
    Node* labelNode = node->AddChild("Label");
    labelNode->SetAnchorMin({0, 0});
    labelNode->SetAnchorMax({1, 1});
    labelNode->SetSizeDelta({0, 0});
    auto* label = labelNode->AddComponent<Text>();
    label->SetFontSize(20);
    // The line must begin at the label's left edge, because the caret is anchored to that edge.
    // Only then does the caret's x equal the width of the text before it, which the checks below
    // compare.
    label->SetAlignment(TextAnchor::MiddleLeft);
    label->SetRaycastTarget(false);
    Node* caretNode = labelNode->AddChild("Caret");
    caretNode->SetAnchorMin({0, 0.5f});
    caretNode->SetAnchorMax({0, 0.5f});
    caretNode->SetSizeDelta({2, 24});
    auto* caret = caretNode->AddComponent<HitRect>();
    caret->SetRaycastTarget(false);
    auto* field = node->AddComponent<InputField>();
    field->SetTextComponent(label);
    field->SetCaretGraphic(caret);
    EXPECT_FALSE(caret->Enabled()) << "no caret before the field is focused";

    ui.Tap({150, 120});
    ui.Step();
    EXPECT_TRUE(caret->Enabled());
    EXPECT_EQ(caretNode->AnchoredPosition().x, 0);
    ui.Type("abc");
    ui.Step();
    const float afterAbc = caretNode->AnchoredPosition().x;
    EXPECT_GT(afterAbc, 10);
    EXPECT_FLOAT_EQ(afterAbc, label->PreferredWidthOf("abc"));
    ui.Key(EditKey::Left);
    ui.Step();
    const float afterAb = caretNode->AnchoredPosition().x;
    EXPECT_LT(afterAb, afterAbc);
    EXPECT_FLOAT_EQ(afterAb, label->PreferredWidthOf("ab"));
    // The caret is between b and c here, so the expected x is the width of "ab한", without the c.
    ui.Compose("한");
    ui.Step();
    EXPECT_FLOAT_EQ(caretNode->AnchoredPosition().x, label->PreferredWidthOf("ab한"));
    EXPECT_GT(caretNode->AnchoredPosition().x, afterAb) << "the caret stands after the composition";
    ui.Compose("");
    ui.Step();
    ui.runner.Step(1, 0.7);
    EXPECT_FALSE(caret->Enabled()) << "blinked off";
    ui.runner.Step(1, 0.5);
    EXPECT_TRUE(caret->Enabled());
    ui.Tap({380, 20});
    ui.Step();
    EXPECT_FALSE(caret->Enabled()) << "no caret once the editing has ended";
}

TEST(InputFieldTest, TemplatesNameTheContentTypeAndAnUnknownOneIsAnError) {
    auto built = Template::Parse(R"({"name": "Mail", "components": [{"type": "InputField",
        "contentType": "Email", "characterLimit": 40, "text": "a@b.c", "textComponent": "Label"}],
        "children": [{"name": "Label", "components": [{"type": "ShownText"}]}]})",
                                 "mail.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    auto* field = built.Value()->GetComponent<InputField>();
    EXPECT_EQ(field->GetContentType(), InputField::ContentType::Email);
    EXPECT_EQ(field->CharacterLimit(), 40);
    // The template refers to the label by its node name; the field must end up with the graphic on
    // that child.
    EXPECT_EQ(field->TextComponent(), built.Value()->Find("Label")->GetComponent<Graphic>());

    // An unknown content type must fail the parse rather than fall back to a default, and the
    // message must name the offending word.
    auto bad = Template::Parse(
        R"({"name": "Mail", "components": [{"type": "InputField", "contentType": "Phone"}]})", "mail.json");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorMessage().find("Phone"), std::string::npos) << bad.ErrorMessage();
}

}  // namespace
}  // namespace engine
