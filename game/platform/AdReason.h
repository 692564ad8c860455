/*
 * Pure compile-time constants in a class that cannot be instantiated; each text equals its
 * identifier, but only the text is reported, so renaming an identifier need not change what is
 * sent.
 */
#pragma once
// The placements of rewarded videos, as sent with the "ad_video" event.

class AdReason {
public:
    AdReason() = delete;

    static constexpr const char* failed_revive = "failed_revive";
    static constexpr const char* get_pot_coin = "get_pot_coin";
    static constexpr const char* watch_video_get_prop = "watch_video_get_prop";
    static constexpr const char* double_treasure_box = "double_treasure_box";
    static constexpr const char* unlock_theme = "unlock_theme";
    static constexpr const char* watch_video_get_prop_and_coin = "watch_video_get_prop_and_coin";
    static constexpr const char* watch_video_get_coin = "watch_video_get_coin";
};
