/*
 * Edits a UTF-8 string at a caret kept as a byte offset, and mirrors it in a text, a placeholder
 * and a caret graphic. Setters, typing and compositions all take their characters through
 * Accepted. An edit settles text and caret first; Changed then refreshes the graphics and notifies
 * listeners last. Update feeds in the frame's input only between ActivateInputField and
 * DeactivateInputField, which also switch the platform's text input on and off.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include "engine/json/Json.h"
#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(InputField);

namespace {

// Blinks per second.
constexpr double caretBlinkRate = 0.85;

// The length of the well-formed UTF-8 sequence at `at`, with its code point; 0 when there is none.
std::size_t DecodeAt(std::string_view s, std::size_t at, char32_t& codePoint) {
    // Needs `at` inside `s`. For the bytes C3 A9 the lead leaves 3, and the next byte makes it (3
    // << 6) | 0x29 = 0xE9, length 2.
    auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length;
    char32_t value, smallest;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte with no lead before it ends up here, as do leads from 0xF8 up.
        return 0;
    }
    if (at + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(s[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogate halves are not characters anyone typed.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CountCodePoints(std::string_view s) {
    // Each code point has exactly one byte that is not a continuation, so the three bytes of "aé"
    // count as 2.
    int count = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

bool IsControl(char32_t c) {
    // Line breaks and tabs fall in the first range, so a pasted "a\nb" becomes "ab" and the field
    // stays on one line.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

}  // namespace

void to_json(nlohmann::json& j, InputField::ContentType type) {
    j = type == InputField::ContentType::Email ? "Email" : "Standard";
}

void from_json(const nlohmann::json& j, InputField::ContentType& type) {
    // Dumping a value that is not a string lets the error below quote it.
    std::string name = j.is_string() ? j.get<std::string>() : j.dump();
    if (name == "Standard")
        type = InputField::ContentType::Standard;
    else if (name == "Email")
        type = InputField::ContentType::Email;
    else
        throw std::invalid_argument("unknown content type " + name + " (Standard or Email)");
}

void InputField::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("text", text);
    visitor.Field("characterLimit", characterLimit);
    visitor.Field("contentType", contentType);
    visitor.Field("textComponent", textComponent);
    visitor.Field("placeholder", placeholder);
    visitor.Field("caretGraphic", caretGraphic);
}

void InputField::SetText(std::string value) {
    std::string accepted = Filtered(value);
    // Compares the filtered text, so setting a value that filters down to the current one neither
    // moves the caret nor notifies.
    if (accepted == text) return;
    text = std::move(accepted);
    caret = text.size();
    Changed();
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Filtered(value);
    caret = text.size();
    ShowText();
}

void InputField::SetCharacterLimit(int value) {
    characterLimit = value;
    // Filters the current text again under the new limit: with a limit of 3, "hello" becomes "hel"
    // and listeners hear of it; text that already fits stays untouched.
    SetText(text);
}

void InputField::SetContentType(ContentType value) {
    contentType = value;
    SetText(text);
    if (focused) Input::RequestTextInput(true, Keyboard());
}

void InputField::SetTextComponent(Graphic* value) {
    textComponent = Ref<Graphic>(value);
    ShowText();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = Ref<Graphic>(value);
    ShowText();
}

void InputField::SetCaretGraphic(Graphic* value) {
    caretGraphic = Ref<Graphic>(value);
    PlaceCaret();
}

void InputField::ActivateInputField() {
    // A click while already editing stops here, so it leaves the caret where it is.
    if (focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused = true;
    caret = text.size();
    RestartBlink();
    Input::RequestTextInput(true, Keyboard());
    Input::SetTextInputArea(ScreenArea());
    PlaceCaret();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before anything else, so a nested call returns at once and PlaceCaret hides the
    // caret.
    focused = false;
    Input::RequestTextInput(false);
    SetComposition({});
    PlaceCaret();
    // Listeners get a copy, so one that sets the text does not change what the later ones receive.
    std::string finished = text;
    onEndEdit.Invoke(finished);
}

int InputField::CaretPosition() const {
    return CountCodePoints(std::string_view(text).substr(0, caret));
}

bool InputField::CaretVisible() const {
    if (!focused) return false;
    double period = 1 / caretBlinkRate;
    // A period is 1 / 0.85, about 1.18 seconds, and the caret shows for the first 0.59 of it.
    return std::fmod(Time::UnscaledTime() - blinkStart, period) < period / 2;
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Fields hands `text` to the visitor directly, past the setters' filter, so it is filtered
    // here and the caret put on a valid offset.
    text = Filtered(text);
    caret = text.size();
    ShowText();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Text first, then the keys: the backend gives them apart, and within one frame they are rare together.
    if (InsertAtCaret(Input::TypedText())) Changed();
    for (EditKey key : Input::EditKeys()) {
        if (!focused) break;
        if (key == EditKey::Enter) {
            DeactivateInputField();
            break;
        }
        if (ApplyKey(key)) Changed();
        // Arrow keys, Home and End change no text, so Changed does not run for them and the caret
        // graphic must be moved here.
        PlaceCaret();
    }
    if (focused) SetComposition(Input::CompositionText());
    if (Graphic* mark = caretGraphic.Get()) mark->SetEnabled(CaretVisible());
}

std::string InputField::Accepted(std::string_view raw, int room) const {
    std::string accepted;
    // A negative room never counts down to 0 and so means no limit. Rejected characters use up no
    // room: with room for 2, "a\tbc" gives "ab".
    for (std::size_t at = 0; at < raw.size() && room != 0;) {
        char32_t c = 0;
        std::size_t length = DecodeAt(raw, at, c);
        if (length == 0) {
            // Skips a single byte, so decoding picks up again at the next well-formed character.
            ++at;
            continue;
        }
        if (!IsControl(c) && !(contentType == ContentType::Email && IsBlank(c))) {
            accepted.append(raw.substr(at, length));
            if (room > 0) --room;
        }
        at += length;
    }
    return accepted;
}

std::string InputField::Filtered(std::string_view raw) const {
    return Accepted(raw, characterLimit > 0 ? characterLimit : -1);
}

int InputField::Room() const {
    // Clamped at 0 because a negative result would read as no limit to Accepted.
    return characterLimit > 0 ? std::max(0, characterLimit - CountCodePoints(text)) : -1;
}

bool InputField::InsertAtCaret(std::string_view typed) {
    std::string accepted = Accepted(typed, Room());
    if (accepted.empty()) return false;
    text.insert(caret, accepted);
    // Moves by bytes, not characters; only whole code points were inserted, so the caret stays on
    // a boundary.
    caret += accepted.size();
    RestartBlink();
    return true;
}

bool InputField::ApplyKey(EditKey key) {
    // Returns true only when the text changed. The blink restarts for every key, so the caret
    // stays lit while it is being moved.
    RestartBlink();
    switch (key) {
        case EditKey::Backspace: {
            if (caret == 0) return false;
            // Steps back over continuation bytes to the lead: in "aé" with the caret at 3, start
            // goes 2, then 1, and both bytes of "é" are erased.
            std::size_t start = caret - 1;
            while (start > 0 && IsContinuationByte(text[start])) --start;
            text.erase(start, caret - start);
            caret = start;
            return true;
        }
        case EditKey::Delete: {
            if (caret == text.size()) return false;
            std::size_t end = caret + 1;
            while (end < text.size() && IsContinuationByte(text[end])) ++end;
            text.erase(caret, end - caret);
            return true;
        }
        case EditKey::Left:
            if (caret > 0) --caret;
            while (caret > 0 && IsContinuationByte(text[caret])) --caret;
            return false;
        case EditKey::Right:
            if (caret < text.size()) ++caret;
            while (caret < text.size() && IsContinuationByte(text[caret])) ++caret;
            return false;
        case EditKey::Home:
            caret = 0;
            return false;
        case EditKey::End:
            caret = text.size();
            return false;
        // Update handles Enter itself, before it would call this.
        case EditKey::Enter:
            return false;
    }
    return false;
}

void InputField::Changed() {
    // The graphics are refreshed first, so listeners find the display in step with the text; the
    // copy keeps their argument steady if one of them edits the field.
    ShowText();
    std::string changed = text;
    onValueChanged.Invoke(changed);
}

void InputField::ShowText() {
    if (auto* display = dynamic_cast<ITextDisplay*>(textComponent.Get())) {
        std::string shown = text;
        // Goes into the copy only, leaving `text` without the composition. insert throws when the
        // offset is past the end, so the caret must be settled before this runs.
        shown.insert(caret, composition);
        display->SetText(std::move(shown));
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty() && composition.empty());
    PlaceCaret();
}

// After the text before the caret and what is being composed there.
void InputField::PlaceCaret() {
    Graphic* mark = caretGraphic.Get();
    if (!mark) return;
    mark->SetEnabled(CaretVisible());
    // Measuring needs a Text; with any other display the caret still blinks but is not moved.
    auto* label = dynamic_cast<Text*>(textComponent.Get());
    if (!label) return;
    const float reach = label->PreferredWidthOf(text.substr(0, caret) + composition);
    const float whole = label->PreferredWidth();
    const float room = label->GetNode()->GetRect().width;
    // Alignments are taken in threes: left, centre, right. With room 200, whole 80 and reach 30,
    // the caret lands at x = 30, 90 or 150.
    const int column = static_cast<int>(label->Alignment()) % 3;
    const float start = column == 0 ? 0 : column == 1 ? (room - whole) / 2 : room - whole;
    Node* node = mark->GetNode();
    node->SetAnchoredPosition({start + reach, node->AnchoredPosition().y});
}

void InputField::SetComposition(const std::string& value) {
    // The character limit is not applied while composing; it counts once the text is committed
    // through InsertAtCaret.
    std::string shown = Accepted(value, -1);
    // Update calls this every frame, and without this return the blink would restart each time and
    // the caret would never go dark.
    if (shown == composition) return;
    composition = std::move(shown);
    RestartBlink();
    ShowText();
}

KeyboardHint InputField::Keyboard() const {
    return contentType == ContentType::Email ? KeyboardHint::Email : KeyboardHint::Default;
}

Rect InputField::ScreenArea() const {
    const Node* root = GetNode();
    while (root->Parent()) root = root->Parent();
    // Only a canvas on the topmost node counts.
    const auto* canvas = root->GetComponent<Canvas>();
    if (!canvas) return {};
    Vector3 corners[4];
    GetNode()->GetWorldCorners(corners);
    Vector2 low = canvas->CanvasToScreen({corners[0].x, corners[0].y});
    // Both corners start from a real point and grow over all four, giving the upright box around
    // the field even when it is rotated.
    Vector2 high = low;
    for (const Vector3& corner : corners) {
        const Vector2 p = canvas->CanvasToScreen({corner.x, corner.y});
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void InputField::RestartBlink() {
    blinkStart = Time::UnscaledTime();
}

}  // namespace engine
