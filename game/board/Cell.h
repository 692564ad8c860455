#pragma once
// One tile: its record (the face in `id`), its picture and cover shade, the layer it lies on, and its
// motions: highlight, the flight into the result bar, the way back to its layer and the vanishing shrink.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/board/CellInfo.h"
#include "game/board/Vector2Int.h"
#include "game/resources/IReference.h"
#include "game/resources/OptimizedComponent.h"

class Block;

class Cell : public OptimizedComponent, public IReference {
public:
    using CellAction = std::function<void(Cell&)>;

    void Fields(engine::FieldVisitor& v) override;

    engine::Node* Rtf() const { return rtf.Get(); }
    int Id() const { return cellInfo.id; }
    Vector2Int Key() const { return cellInfo.key; }
    int BlockId() const { return cellInfo.blockId; }
    ::Block* Block() const { return block.Get(); }
    const CellInfo& Info() const { return cellInfo; }
    // The tile's place in its layer.
    engine::Vector3 Position() const;
    bool Interactable() const { return interactable; }
    bool IsMoving() const { return isMoving; }
    bool ShadeVisible() const;

    // Run once when the tile's next flight into the bar ends, and then forgotten.
    std::function<void()> OnMoveToResultEndAction;

    void Init(const CellInfo& info, Vector2Int size, ::Block& layer);
    void ResetId(int id);
    void RefreshSquare();
    void SetInteractable(bool value) { interactable = value; }
    void SetShadeVisible(bool visible);
    void RemoveFromBlock();

    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerUp();

    // Flies to `localPosition` at the tiles' speed; a tile already there neither moves nor lands.
    void MoveToResultContent(engine::Vector3 localPosition, CellAction onMoveEnd);
    void MoveToBlock(::Block& layer, CellAction onMoveEnd);
    void ScaleToZero(CellAction onScaleEnd);
    void Clear() override;

private:
    engine::Ref<engine::Node> rtf;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> shade;

    CellInfo cellInfo;
    Vector2Int cellSize;
    engine::Ref<::Block> block;
    bool interactable = false;
    int siblingIndex = 0;
    bool isMoving = false;
};
