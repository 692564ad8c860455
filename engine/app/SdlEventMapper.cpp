/*
 * Sorts SDL events into calls on Input or the main loop. Handle does the sorting and passes key
 * presses to HandleKey, which hands the paste shortcuts to Paste. Mouse and touch feed the same
 * pointer, each scaled to pixels by its own factor, so SetWindowSize has to be called with the
 * real sizes before positions come out right, and again after a resize. The tracked finger and the
 * paused flag carry over from one event to the next.
 */
#include "engine/app/SdlEventMapper.h"

#include <SDL.h>

#include "engine/app/Input.h"
#include "engine/app/MainLoop.h"

namespace engine {

void SdlEventMapper::SetWindowSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight) {
    // A window reported without a size keeps the last scale, as there is nothing to divide by. A
    // window of 540 by 960 points with 1080 by 1920 pixels gives 2 on both axes, so a click at
    // (100, 50) lands on pixel (200, 100).
    if (pointWidth > 0 && pointHeight > 0)
        pixelsPerPoint = {float(pixelWidth) / float(pointWidth), float(pixelHeight) / float(pointHeight)};
    pixelSize = {float(pixelWidth), float(pixelHeight)};
}

void SdlEventMapper::Handle(const SDL_Event& event, MainLoop& loop) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            loop.RequestQuit();
            break;
        // The pause comes before the app leaves the screen, and the resume only after it is back.
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, loop);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false, loop);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true, loop);
                    break;
                // Un-minimising a maximised window may report only that it is maximised.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetPaused(false, loop);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    loop.RequestQuit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches are taken from the finger events; mouse events SDL makes from them would repeat them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Input::AddPointerEvent(
                event.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                Vector2(float(event.button.x), float(event.button.y)).Scale(pixelsPerPoint));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::AddPointerEvent(
                PointerEventType::Move,
                Vector2(float(event.motion.x), float(event.motion.y)).Scale(pixelsPerPoint));
            break;
        case SDL_FINGERDOWN:
            // A second finger is ignored while the first is down. When the first lifts, the second
            // still moves nothing: only a new touch can take over the pointer.
            if (fingerDown) break;
            fingerDown = true;
            touchId = event.tfinger.touchId;
            fingerId = event.tfinger.fingerId;
            // Fractions of the window become pixels: (0.5, 0.25) on a surface of 1080 by 1920 is
            // (540, 480).
            Input::AddPointerEvent(PointerEventType::Down,
                                   Vector2(event.tfinger.x, event.tfinger.y).Scale(pixelSize));
            break;
        case SDL_FINGERMOTION:
            if (!IsTrackedFinger(event)) break;
            Input::AddPointerEvent(PointerEventType::Move,
                                   Vector2(event.tfinger.x, event.tfinger.y).Scale(pixelSize));
            break;
        case SDL_FINGERUP:
            if (!IsTrackedFinger(event)) break;
            fingerDown = false;
            Input::AddPointerEvent(PointerEventType::Up,
                                   Vector2(event.tfinger.x, event.tfinger.y).Scale(pixelSize));
            break;
        case SDL_KEYDOWN:
            HandleKey(event);
            break;
        case SDL_TEXTINPUT:
            Input::AddText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            Input::SetComposition(event.edit.text);
            break;
        // A composition too long for the short event, when the window asked SDL for these.
        case SDL_TEXTEDITING_EXT:
            Input::SetComposition(event.editExt.text ? event.editExt.text : "");
            // The text of this event is allocated for whoever receives it, unlike the short
            // event's built-in array, so it is freed here, after its last use.
            SDL_free(event.editExt.text);
            break;
        default:
            break;
    }
}

void SdlEventMapper::HandleKey(const SDL_Event& event) {
    SDL_Scancode scancode = event.key.keysym.scancode;
    if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK) {
        // Holding the key down gives a single back; its repeats still end here and do not reach
        // the editing keys.
        if (!event.key.repeat) Input::AddBack();
        return;
    }
    const SDL_Keycode sym = event.key.keysym.sym;
    const Uint16 mod = event.key.keysym.mod;
    // Each mask covers the left and the right key, and KMOD_GUI is the Command key on a Mac.
    if ((sym == SDLK_v && (mod & (KMOD_CTRL | KMOD_GUI))) || (sym == SDLK_INSERT && (mod & KMOD_SHIFT))) {
        Paste();
        return;
    }
    // Repeats are let through here, so holding an arrow or Backspace goes on editing.
    switch (sym) {
        case SDLK_BACKSPACE:
            Input::AddEditKey(EditKey::Backspace);
            break;
        case SDLK_DELETE:
            Input::AddEditKey(EditKey::Delete);
            break;
        case SDLK_LEFT:
            Input::AddEditKey(EditKey::Left);
            break;
        case SDLK_RIGHT:
            Input::AddEditKey(EditKey::Right);
            break;
        case SDLK_HOME:
            Input::AddEditKey(EditKey::Home);
            break;
        case SDLK_END:
            Input::AddEditKey(EditKey::End);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            Input::AddEditKey(EditKey::Enter);
            break;
        default:
            break;
    }
}

// A paste arrives as typed text, so the focused field takes of it what could have been typed.
void SdlEventMapper::Paste() {
    if (!SDL_HasClipboardText()) return;
    char* clipboard = SDL_GetClipboardText();
    if (clipboard) Input::AddText(clipboard);
    // SDL_GetClipboardText hands over an allocated string that has to be released with SDL_free,
    // which accepts null.
    SDL_free(clipboard);
}

bool SdlEventMapper::IsTrackedFinger(const SDL_Event& event) const {
    return fingerDown && event.tfinger.touchId == touchId && event.tfinger.fingerId == fingerId;
}

// Phones report going to the background both as a minimised window and as an app event.
void SdlEventMapper::SetPaused(bool value, MainLoop& loop) {
    // Minimising and then entering the background notifies the loop once. On the way back the
    // first event to arrive resumes it and the second changes nothing.
    if (paused == value) return;
    paused = value;
    loop.NotifyPause(value);
}

}  // namespace engine
