#pragma once
// One layer of the board: its record, its node (the tiles are its children) and its tiles by grid key.

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/board/BlockInfo.h"
#include "game/board/Vector2Int.h"
#include "game/resources/IReference.h"
#include "game/resources/OptimizedComponent.h"

class Cell;

class Block : public OptimizedComponent, public IReference {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Node* Rtf() const { return rtf.Get(); }
    int Id() const { return blockInfo.id; }
    const BlockInfo& Info() const { return blockInfo; }
    // The layer's tiles in the order they were added.
    std::vector<Cell*> Cells() const;
    int CellCount() const { return static_cast<int>(order.size()); }

    void Init(const BlockInfo& info);
    void AddCell(Vector2Int key, Cell& cell);
    void RemoveCell(Vector2Int key);
    // Whether the layer holds a tile within one key step of `pos` in x and in y.
    bool IsCovered(Vector2Int pos) const;
    // Where `key` falls among the layer's tiles in drawing order; the tile count when it is absent.
    int GetSiblingIndex(Vector2Int key) const;
    // Deals the layer's faces anew among its tiles; each layer keeps its own faces.
    void RandomCellIds(std::optional<int> seed = std::nullopt);
    // Starts the layer one screen away on its side, waits `delayTime`, then slides it home linearly.
    void MoveIn(float delayTime, float duration, std::function<void(Block&)> onMoveEnd);
    void Clear() override;

private:
    struct KeyHash {
        std::size_t operator()(Vector2Int k) const noexcept {
            return std::hash<long long>{}((static_cast<long long>(k.x) << 32) ^ static_cast<unsigned>(k.y));
        }
    };

    engine::Ref<engine::Node> rtf;
    BlockInfo blockInfo;
    // Tiles are pooled by the board and outlive every layer they lie on.
    std::unordered_map<Vector2Int, Cell*, KeyHash> cells;
    std::vector<Vector2Int> order;
};
