#pragma once
// The identifiers of the game's sounds, as the sound table's rows and every caller of PlaySound name them.

#include <cstdint>

class SoundType {
public:
    SoundType() = delete;

    static constexpr std::int32_t BGMain = 1;
    static constexpr std::int32_t Click = 2;
    static constexpr std::int32_t ClickCell = 3;
    static constexpr std::int32_t PotCoin = 4;
    static constexpr std::int32_t Lose = 5;
    static constexpr std::int32_t OneStar = 6;
    static constexpr std::int32_t StarIncresing = 7;
    static constexpr std::int32_t Victory = 8;
    static constexpr std::int32_t Blast = 9;
};
