#pragma once
// A one-line text box: a click focuses it and asks the platform for text input; typed and pasted text
// goes in at a caret that moves between code points, and what an input method is still composing shows
// at the caret until it is committed; Enter or a press elsewhere ends the editing.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/app/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ITextDisplay.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    // Stored in templates by name.
    enum class ContentType { Standard, Email };

    ListenerList<const std::string&> onValueChanged{*this, "onValueChanged"};
    ListenerList<const std::string&> onEndEdit{*this, "onEndEdit"};

    const std::string& GetText() const { return text; }
    // Keeps only what could have been typed (within the limit, no control characters, no spaces in an
    // e-mail address); tells the listeners when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    // In code points; 0 means no limit.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);
    ContentType GetContentType() const { return contentType; }
    void SetContentType(ContentType value);
    // Shows the text (through ITextDisplay) and the placeholder, shown while the text is empty and
    // nothing is being composed.
    Graphic* TextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Graphic* value);
    Graphic* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* value);
    // Drawn while the caret is visible, moved along the text's line to where the caret is: a child of
    // the text, anchored at the middle of its left edge.
    Graphic* CaretGraphic() const { return caretGraphic.Get(); }
    void SetCaretGraphic(Graphic* value);

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    // Ends the editing and tells the onEndEdit listeners.
    void DeactivateInputField();
    // The number of code points before the caret.
    int CaretPosition() const;
    // What the input method is composing at the caret; not part of the text until committed.
    const std::string& Composition() const { return composition; }
    // The caret blinks while the field is focused and shows at once after each edit.
    bool CaretVisible() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect() override;
    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // What of `raw` could have been typed here, at most `room` code points (all when negative).
    std::string Accepted(std::string_view raw, int room) const;
    std::string Filtered(std::string_view raw) const;
    // The code points the limit still allows; -1 without a limit.
    int Room() const;
    // Inserts what of `typed` the field accepts at the caret; returns whether anything went in.
    bool InsertAtCaret(std::string_view typed);
    bool ApplyKey(EditKey key);
    void Changed();
    void ShowText();
    void SetComposition(const std::string& value);
    void PlaceCaret();
    KeyboardHint Keyboard() const;
    // The field's rectangle in screen pixels, top-left corner first; empty outside a canvas.
    Rect ScreenArea() const;
    void RestartBlink();

    std::string text;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    Ref<Graphic> textComponent;
    Ref<Graphic> placeholder;
    Ref<Graphic> caretGraphic;

    bool focused = false;
    // A byte offset into `text`, always at the start of a code point.
    std::size_t caret = 0;
    double blinkStart = 0;
    std::string composition;
};

void to_json(nlohmann::json& j, InputField::ContentType type);
void from_json(const nlohmann::json& j, InputField::ContentType& type);

}  // namespace engine
