#pragma once
// The player's progress on this device: level, coins, props, the pot and box counters. Each value reads
// and writes the settings store on every use.

#include "game/data/ActionEvent.h"
#include "game/data/BoolData.h"
#include "game/data/DateTime.h"
#include "game/data/DateTimeData.h"
#include "game/data/IntData.h"
#include "game/data/LongData.h"

class PlayerData {
public:
    PlayerData() = delete;

    // Start-up writes the build's internal version here on the first run.
    static inline IntData InstallVersion{"InstallVersion", 0};
    static inline IntData CurLevelId{"CurLevelId", 1};
    static inline BoolData IsRated{"IsRated", false};
    // Its store key is the empty text; like every key here, it is part of the save format.
    static inline DateTimeData LastWatchBoxVideo{"", DateTime::MinValue()};
    static inline LongData CoinCount{"CoinCount", 0};
    // Raised by whoever changes CoinCount, right after the change.
    static inline ActionEvent OnChangeCoinCount;
    static inline IntData UndoCount{"UndoCount", 6};
    static inline IntData RemindCount{"RemindCount", 6};
    static inline IntData RefreshCount{"RefreshCount", 6};
    static inline IntData PotCoinCount{"PotCoinCount", 0};
    static inline IntData BoxStarCount{"BoxStarCount", 0};
    static inline IntData WatchPotVideoCount{"WatchPotVideoCount", 0};

    // Start-up calls this when the game pauses or quits; every value has already been written by then.
    static void Save() {}
};
