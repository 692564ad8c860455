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
    bool textInput = false;
    KeyboardHint keyboard = KeyboardHint::Default;
};

InputState state;

}  // namespace

const std::vector<PointerEvent>& Input::PointerEvents() {
    return state.pointerEvents;
}
Vector2 Input::PointerPosition() {
    return state.pointerPosition;
}
bool Input::PointerHeld() {
    return state.pointerHeld;
}
bool Input::BackPressed() {
    return state.back;
}
const std::string& Input::TypedText() {
    return state.text;
}
const std::vector<EditKey>& Input::EditKeys() {
    return state.editKeys;
}

void Input::RequestTextInput(bool active, KeyboardHint hint) {
    state.textInput = active;
    state.keyboard = hint;
}
bool Input::TextInputRequested() {
    return state.textInput;
}
KeyboardHint Input::RequestedKeyboard() {
    return state.keyboard;
}

void Input::BeginFrame() {
    state.pointerEvents.clear();
    state.back = false;
    state.text.clear();
    state.editKeys.clear();
}

void Input::AddPointerEvent(PointerEventType type, Vector2 position) {
    state.pointerEvents.push_back({type, position});
    state.pointerPosition = position;
    if (type == PointerEventType::Down) state.pointerHeld = true;
    if (type == PointerEventType::Up) state.pointerHeld = false;
}

void Input::AddBack() {
    state.back = true;
}
void Input::AddText(const std::string& utf8) {
    state.text += utf8;
}
void Input::AddEditKey(EditKey key) {
    state.editKeys.push_back(key);
}

}  // namespace engine
