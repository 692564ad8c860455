/*
 * Joins the handler and the click sound into a single listener, so one id removes both; the sound
 * comes last.
 */
#include "game/ui/ButtonExtension.h"

#include <utility>

int ButtonExtension::AddListener(engine::Button& btn, std::function<void()> onClick) {
    if (!onClickSoundAction) return btn.onClick.AddListener(std::move(onClick));
    return btn.onClick.AddListener([onClick = std::move(onClick), sound = onClickSoundAction] {
        if (onClick) onClick();
        sound();
    });
}
