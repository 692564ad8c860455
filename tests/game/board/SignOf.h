#pragma once
// The sign of a comparison's result, for tests of orderings that promise only a sign.

inline int SignOf(int value) {
    return (value > 0) - (value < 0);
}
