/*
 * Turns a reward kind into its sprite and into the stored counter that it raises. Credit only adds
 * to the store and reports whether that worked; closing windows and showing tips is left to the
 * callers.
 */
#include "game/windows/RewardPayout.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "game/data/PlayerData.h"
#include "game/debug/Dbg.h"
#include "game/resources/AtlasManager.h"

namespace {
// A damaged store may hold a count at the edge of its type; a reward then fills it up instead of wrapping.
template <class T>
T SaturatedAdd(T value, std::int32_t add) {
    // Subtracts from the limit because value + add could itself overflow. With max - 2 stored and
    // 5 to add, value lies above max - 5 and the result is max.
    if (add > 0 && value > std::numeric_limits<T>::max() - add) return std::numeric_limits<T>::max();
    // add is negative here, so min - add lies above min and cannot overflow.
    if (add < 0 && value < std::numeric_limits<T>::min() - add) return std::numeric_limits<T>::min();
    return static_cast<T>(value + add);
}
}  // namespace

std::string RewardPayout::SpriteName(PropType propType) {
    switch (propType) {
        case PropType::Undo:
            return "Undo";
        case PropType::Remind:
            return "Remind";
        case PropType::Refresh:
            return "Refresh";
        case PropType::Coin:
            return "Coin";
        case PropType::Strength:
            return "Strength";
        case PropType::Null:
            break;
    }
    return {};
}

void RewardPayout::ShowPicture(engine::Image& image, PropType propType) {
    const std::string name = SpriteName(propType);
    if (name.empty()) {
        Dbg::LogError("No reward picture for the reward kind " + std::to_string(static_cast<int>(propType)));
        return;
    }
    std::shared_ptr<const engine::Sprite> sprite = AtlasManager::GetSprite("Atlas/Reward", name);
    if (!sprite) return;
    image.SetSprite(std::move(sprite));
    // Follows SetSprite because the size is taken from the sprite.
    image.SetNativeSize();
}

// Props pick a counter and share the store at the end; coins return early because they also raise
// an event. A new kind must set count or return, or the last line would follow a null pointer.
bool RewardPayout::Credit(const PropReward& reward) {
    IntData* count = nullptr;
    switch (reward.propType) {
        case PropType::Undo:
            count = &PlayerData::UndoCount;
            break;
        case PropType::Remind:
            count = &PlayerData::RemindCount;
            break;
        case PropType::Refresh:
            count = &PlayerData::RefreshCount;
            break;
        case PropType::Coin: {
            const bool stored =
                PlayerData::CoinCount.SetValue(SaturatedAdd(PlayerData::CoinCount.Value(), reward.count));
            // Raised after the store, so listeners read the value it now holds.
            PlayerData::OnChangeCoinCount.Invoke();
            return stored;
        }
        case PropType::Strength:
        case PropType::Null:
            return false;
    }
    return count->SetValue(SaturatedAdd(count->Value(), reward.count));
}
