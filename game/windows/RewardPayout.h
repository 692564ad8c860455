#pragma once
// What the reward windows share: the picture of a reward kind in the "Atlas/Reward" atlas, and crediting
// a reward to the player's prop counts or coins.

#include <string>

#include "engine/ui/Image.h"
#include "game/data/PropReward.h"

class RewardPayout {
public:
    RewardPayout() = delete;

    // The kind's member name ("Undo", "Remind", "Refresh", "Coin", "Strength"), which names its sprite;
    // empty for none.
    static std::string SpriteName(PropType propType);
    // The kind's sprite at the sprite's own size; a missing sprite leaves the image as it was (logged).
    static void ShowPicture(engine::Image& image, PropType propType);
    // Adds the count to the prop's count, or to the coins with the coin change event; false when the store
    // refused it, and for other kinds, strength among them, which are not the device's to credit.
    static bool Credit(const PropReward& reward);
};
