#pragma once
// Older placement names of rewarded videos, kept with their texts; no screen offers them.

class VideoReason {
public:
    VideoReason() = delete;

    static constexpr const char* multiStar = "multi_star";
    static constexpr const char* videoShop = "video_shop";
    static constexpr const char* boxOut = "box_out";
    static constexpr const char* timeOut = "time_out";
    static constexpr const char* purchaseCoin = "purchase_coin";
};
