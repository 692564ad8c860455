#pragma once
// How every window binds its buttons, so that one click sound, installed at start-up, follows every click.

#include <functional>

#include "engine/ui/Button.h"

class ButtonExtension {
public:
    ButtonExtension() = delete;

    // Read when a listener is added, not when it runs: a listener added before it is set plays no sound.
    static inline std::function<void()> onClickSoundAction;

    // Returns the listener id that removes it.
    static int AddListener(engine::Button& btn, std::function<void()> onClick);
};
