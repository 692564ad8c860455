/*
 * Places a tile on its layer's grid and plays its motions as tweens on its node. Init binds the
 * tile to a layer and a key, and the key then gives the local position it returns to.
 * MoveToResultContent and MoveToBlock kill the tweens on the node before starting their own, so
 * the newest goal wins. Completion callbacks hand the tile back to the caller, which decides what
 * follows.
 */
#include "game/board/Cell.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/app/GameConfig.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/board/Block.h"
#include "game/resources/AtlasManager.h"

ENGINE_COMPONENT(Cell);

namespace {
constexpr float HighlightScale = 1.1f;
constexpr float HighlightTime = 0.2f;
constexpr float BackToBlockTime = 0.2f;
}  // namespace

void Cell::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("rtf", rtf);
    v.Field("icon", icon);
    v.Field("shade", shade);
}

engine::Vector3 Cell::Position() const {
    // Keys count half tiles, and the product is taken before the halving, so odd keys keep their
    // half step: key 3 with a width of 100 gives 150.
    return {float(cellInfo.key.x * cellSize.x / 2), float(cellInfo.key.y * cellSize.y / 2), 0};
}

bool Cell::ShadeVisible() const {
    return shade && shade->GetNode()->ActiveSelf();
}

void Cell::Init(const CellInfo& info, Vector2Int size, ::Block& layer) {
    cellInfo = info;
    cellSize = size;
    block = &layer;
    layer.AddCell(info.key, *this);
    rtf->SetParent(layer.Rtf(), false);
    rtf->SetAsLastSibling();
    rtf->SetLocalPosition(Position());
    RefreshSquare();
    SetShadeVisible(false);
    rtf->SetName("Cell_(" + std::to_string(info.key.x) + ", " + std::to_string(info.key.y) + ")");
}

void Cell::ResetId(int id) {
    cellInfo.id = id;
    RefreshSquare();
}

void Cell::RefreshSquare() {
    if (icon) icon->SetSprite(AtlasManager::GetSprite("Atlas/Square", "方块" + std::to_string(cellInfo.id)));
}

void Cell::SetShadeVisible(bool visible) {
    if (shade) shade->GetNode()->SetActive(visible);
}

void Cell::RemoveFromBlock() {
    if (::Block* layer = block.Get()) layer->RemoveCell(cellInfo.key);
    block.Reset();
}

void Cell::OnPointerEnter() {
    if (!interactable) return;
    SoundController::Instance().PlaySound(SoundType::ClickCell, false, 1);
    // Kept so that OnPointerExit can put the tile back among its neighbours in the drawing order.
    siblingIndex = rtf->GetSiblingIndex();
    rtf->SetAsLastSibling();
    engine::DOScale(*rtf, HighlightScale, HighlightTime);
}

void Cell::OnPointerExit() {
    // A tile that is no longer interactable would keep its raised place and scale here, so
    // PutIntoResult ends the highlight before it switches interactable off.
    if (!interactable) return;
    rtf->SetSiblingIndex(siblingIndex);
    engine::DOScale(*rtf, 1, HighlightTime);
}

void Cell::OnPointerUp() {
    if (!interactable) return;
    engine::DOScale(*rtf, 1, HighlightTime);
}

void Cell::MoveToResultContent(engine::Vector3 localPosition, CellAction onMoveEnd) {
    const engine::Vector3 from = rtf->LocalPosition();
    const float distance = std::hypot(localPosition.x - from.x, localPosition.y - from.y);
    // Slots are whole canvas units, and a finished flight ends exactly on its slot.
    if (distance < 0.01f) return;
    isMoving = true;
    // A tile can get a new slot in mid-flight. The new flight starts from where the tile is now,
    // and its time follows from the distance left.
    engine::DOKill(*rtf);
    engine::DOLocalMove(*rtf, localPosition, distance / GameConfig::cellSpeed)
        .OnComplete([this, onMoveEnd = std::move(onMoveEnd)] {
            isMoving = false;
            if (onMoveEnd) onMoveEnd(*this);
        });
}

void Cell::MoveToBlock(::Block& layer, CellAction onMoveEnd) {
    block = &layer;
    layer.AddCell(cellInfo.key, *this);
    engine::DOKill(*rtf);
    rtf->SetParent(layer.Rtf());
    // The layer works out the place in the drawing order from the key, so a returning tile does
    // not end up over its neighbours.
    rtf->SetSiblingIndex(layer.GetSiblingIndex(cellInfo.key));
    engine::DOLocalMove(*rtf, Position(), BackToBlockTime).OnComplete([this, onMoveEnd = std::move(onMoveEnd)] {
        if (onMoveEnd) onMoveEnd(*this);
    });
}

void Cell::ScaleToZero(CellAction onScaleEnd) {
    engine::Node& node = *rtf;
    engine::MakeSequence(node)
        .Append(engine::DOScale(node, HighlightScale, GameConfig::cellScaleToBigTime))
        .Append(engine::DOScale(node, 0, GameConfig::cellScaleToZeroTime))
        .AppendCallback([this, onScaleEnd = std::move(onScaleEnd)] {
            if (onScaleEnd) onScaleEnd(*this);
        });
}

void Cell::Clear() {
    // A pooled tile must not finish a flight or a shrink of its previous life.
    engine::DOKill(*rtf);
    block.Reset();
    cellInfo = {};
    interactable = false;
    OnMoveToResultEndAction = nullptr;
    // ScaleToZero leaves the scale at 0, which would make a reused tile invisible.
    rtf->SetLocalScale(engine::Vector3::One());
    isMoving = false;
}
