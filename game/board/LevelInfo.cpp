/*
 * Copies a level record member by member, the vectors with all their elements.
 */
#include "game/board/LevelInfo.h"

LevelInfo LevelInfo::Clone() const {
    return *this;
}
