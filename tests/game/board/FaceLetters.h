#pragma once
// Tile faces named by letters, so that a board or a bar in a test reads as the letters it shows.

inline constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7;
