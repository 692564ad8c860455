#pragma once
// One tile of a level record: its group (a face number once faces are allotted), its layer and its grid
// key; the comparison gives the drawing order of tiles.

#include "engine/json/Json.h"

#include "game/board/Vector2Int.h"

struct CellInfo {
    // In the file: 0 for a tile whose face is chosen freely, or a group whose tiles share one face.
    // After the face allotment: the face, 1 to 20.
    int id = 0;
    int blockId = 0;
    // Centre in half-tile units; two tiles overlap when their keys differ by at most 1 in x and in y.
    Vector2Int key;

    bool operator==(const CellInfo&) const = default;

    // Negative, zero or positive: by blockId, then by key.x - key.y, then by key.x, each ascending.
    // Within a layer, later tiles are drawn over earlier ones.
    int CompareTo(const CellInfo& other) const;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CellInfo, id, blockId, key)
};
