/*
 * Watches SDL's events for the key press or finger touch that calls the console and notes it in a
 * flag. Fingers are kept as pairs of touch device and finger, so a repeated down event counts
 * once.
 */
#include "game/debug/CheatOpenGesture.h"

#include <SDL.h>

CheatOpenGesture::CheatOpenGesture() {
    SDL_AddEventWatch(&CheatOpenGesture::Watch, this);
}

CheatOpenGesture::~CheatOpenGesture() {
    // SDL removes a watch by function and pointer together, so both must match those given in the
    // constructor.
    SDL_DelEventWatch(&CheatOpenGesture::Watch, this);
}

int CheatOpenGesture::Watch(void* self, SDL_Event* event) {
    static_cast<CheatOpenGesture*>(self)->Handle(*event);
    return 0;
}

void CheatOpenGesture::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode == SDL_SCANCODE_F12 && !event.key.repeat) called = true;
            break;
        case SDL_FINGERDOWN: {
            std::lock_guard lock(mutex);
            const bool added = fingersDown.emplace(event.tfinger.touchId, event.tfinger.fingerId).second;
            if (added && fingersDown.size() == Fingers) called = true;
            break;
        }
        case SDL_FINGERUP: {
            std::lock_guard lock(mutex);
            fingersDown.erase({event.tfinger.touchId, event.tfinger.fingerId});
            break;
        }
        default:
            break;
    }
}
