#pragma once
// Any 16 letters and digits; the game's own key lives in the build settings.

inline constexpr const char* TestKey = "TestKey012345678";
