#include "game/board/CellInfo.h"

#include <cstdint>

namespace {

// Level files are bad input: a difference of two extreme values would overflow, so compare instead.
template <class T>
int Sign(T a, T b) {
    return (a > b) - (a < b);
}

}  // namespace

int CellInfo::CompareTo(const CellInfo& other) const {
    if (blockId != other.blockId) return Sign(blockId, other.blockId);
    const std::int64_t diagonal = std::int64_t{key.x} - key.y;
    const std::int64_t otherDiagonal = std::int64_t{other.key.x} - other.key.y;
    if (diagonal != otherDiagonal) return Sign(diagonal, otherDiagonal);
    return Sign(key.x, other.key.x);
}
