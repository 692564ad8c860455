#include "game/board/IdAndCroup.h"

int IdAndCroup::CompareTo(const IdAndCroup& other) const {
    // A comparison, not a difference: a difference of extreme counts would overflow.
    return Group < other.Group ? -1 : (Group > other.Group ? 1 : 0);
}
