#pragma once
// The vocabulary every window states about itself: its layer, its effect on the other shown windows, the
// mask behind it, its display state and what a repeated show does. Stored as their numbers.

#include <cstdint>

enum class WindowType : std::int32_t { Normal = 0, Popup = 1, Top = 2 };

enum class DisplayType : std::int32_t {
    Cover = 0,
    FreezePopup = 1,
    FreezeAll = 2,
    HidePopup = 3,
    HideAll = 4
};

enum class LucencyType : std::int32_t { Penetrate = 0, Lucency = 1, Translucence = 2, Impenetrable = 3 };

enum class DisplayState : std::int32_t { Null = 0, Showing = 1, Show = 2, Hiding = 3, Hide = 4, Freeze = 5 };

enum class ExistType : std::int32_t { Single = 0, Multi = 1, Repeat = 2 };
