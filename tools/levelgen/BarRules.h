#pragma once
// The bar's rules as the solver, the player model and the layouts count with them: the bar holds seven
// tiles, and three equal faces make a set.

inline constexpr int BarLimit = 7;
inline constexpr int Triple = 3;
