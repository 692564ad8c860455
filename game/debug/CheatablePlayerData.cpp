// The player's values the debug console lets a developer read and edit, in the order it lists them.

#include "game/data/PlayerData.h"
#include "game/debug/CheatableAttribute.h"

namespace {

const CheatableAttribute playerDataCheatMarks{
    "玩家数据",
    {CheatableAttribute::Mark("金币数量", PlayerData::CoinCount),
     CheatableAttribute::Mark("撤回数量", PlayerData::UndoCount),
     CheatableAttribute::Mark("提示数量", PlayerData::RemindCount),
     CheatableAttribute::Mark("刷新数量", PlayerData::RefreshCount),
     CheatableAttribute::Mark("存钱罐金币数", PlayerData::PotCoinCount),
     CheatableAttribute::Mark("箱子星星数", PlayerData::BoxStarCount)}};

}  // namespace
