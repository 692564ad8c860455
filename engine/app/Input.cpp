/*
 * Keeps one input state for the whole program behind static functions. The main loop calls
 * BeginFrame and then polls the backend, whose Add calls fill the state before the scene's update
 * reads it. Nothing here locks, so feeding and reading belong on one thread.
 */
#include "engine/app/Input.h"

namespace engine {
namespace {

struct InputState {
    std::vector<PointerEvent> pointerEvents;
    Vector2 pointerPosition;
    bool pointerHeld = false;
    bool back = false;
    std::string text;
    std::vector<EditKey> editKeys;
    std::string composition;
    bool textInput = false;
    KeyboardHint keyboard = KeyboardHint::Default;
    Rect textInputArea;
};

InputState inputState;

}  // namespace

const std::vector<PointerEvent>& Input::PointerEvents() {
    // The list behind this reference is emptied by the next BeginFrame; copy what must last
    // longer.
    return inputState.pointerEvents;
}
Vector2 Input::PointerPosition() {
    return inputState.pointerPosition;
}
bool Input::PointerHeld() {
    return inputState.pointerHeld;
}
bool Input::BackPressed() {
    return inputState.back;
}
const std::string& Input::TypedText() {
    return inputState.text;
}
const std::vector<EditKey>& Input::EditKeys() {
    return inputState.editKeys;
}
const std::string& Input::CompositionText() {
    return inputState.composition;
}

void Input::RequestTextInput(bool active, KeyboardHint hint) {
    inputState.textInput = active;
    // Closing without a hint also sets the keyboard back to Default.
    inputState.keyboard = hint;
    if (!active) inputState.composition.clear();
}
bool Input::TextInputRequested() {
    return inputState.textInput;
}
KeyboardHint Input::RequestedKeyboard() {
    return inputState.keyboard;
}
void Input::SetTextInputArea(Rect area) {
    inputState.textInputArea = area;
}
Rect Input::TextInputArea() {
    return inputState.textInputArea;
}

void Input::BeginFrame() {
    // Only what happened within a frame is cleared. Pointer position, held state, composition and
    // the text input request carry over.
    inputState.pointerEvents.clear();
    inputState.back = false;
    inputState.text.clear();
    inputState.editKeys.clear();
}

void Input::AddPointerEvent(PointerEventType type, Vector2 position) {
    inputState.pointerEvents.push_back({type, position});
    inputState.pointerPosition = position;
    // A Down and an Up in the same frame leave this false, so a quick tap shows only in
    // PointerEvents.
    if (type == PointerEventType::Down) inputState.pointerHeld = true;
    if (type == PointerEventType::Up) inputState.pointerHeld = false;
}

void Input::AddBack() {
    inputState.back = true;
}
void Input::AddText(const std::string& utf8) {
    // Appended, since several texts may come in one frame: "a" then "b" reads as "ab".
    inputState.text += utf8;
    inputState.composition.clear();
}
void Input::SetComposition(const std::string& utf8) {
    inputState.composition = utf8;
}
void Input::AddEditKey(EditKey key) {
    inputState.editKeys.push_back(key);
}

}  // namespace engine
