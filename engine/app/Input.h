#pragma once
// This frame's input as the platform backend delivered it: the single pointer's events in order,
// the back action, typed text and editing keys, cleared at the start of every frame; and the text an
// input method is composing, which lasts until the method changes or commits it.

#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
    PointerEventType type;
    Vector2 position;  // screen pixels, origin top-left, y down
};

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };

enum class KeyboardHint { Default, Email };

class Input {
public:
    static const std::vector<PointerEvent>& PointerEvents();
    static Vector2 PointerPosition();
    static bool PointerHeld();
    // The Escape key on a desktop, the back key on a phone.
    static bool BackPressed();
    static const std::string& TypedText();
    static const std::vector<EditKey>& EditKeys();
    // What an input method (a Korean or Japanese one, say) is composing and has not yet typed; empty
    // when nothing is being composed.
    static const std::string& CompositionText();

    // Asked for by a focused input field; the backend opens or closes the text input accordingly. Closing
    // it drops what was being composed.
    static void RequestTextInput(bool active, KeyboardHint hint = KeyboardHint::Default);
    static bool TextInputRequested();
    static KeyboardHint RequestedKeyboard();
    // Where the focused field is on the screen, in pixels from the top-left corner (x, y the field's top
    // left, y down), so that an input method puts its candidates under the text rather than anywhere.
    static void SetTextInputArea(Rect area);
    static Rect TextInputArea();

    // Fed by the platform backend (or a bot) during the frame's event step.
    static void BeginFrame();
    static void AddPointerEvent(PointerEventType type, Vector2 position);
    static void AddBack();
    // Typed text, pasted text included; it ends any composition, whose result it is.
    static void AddText(const std::string& utf8);
    static void SetComposition(const std::string& utf8);
    static void AddEditKey(EditKey key);
};

}  // namespace engine
