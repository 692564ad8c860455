/*
 * Moves live nodes of the board window under a guide's overlay node and later hands them back to
 * the parents held in the fields. The first-play guide takes the result bar and one block, which
 * it remembers until RestorePlayNodes; a button guide takes one button and locks the tiles through
 * canTouchCell. What has been shown is recorded in GuideData. A begun guide needs its matching end
 * call, or GuidePlayAbort for the first-play guide, because nothing else here returns the borrowed
 * nodes.
 */
#include "game/board/GuidePart.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/Block.h"
#include "game/board/Cell.h"
#include "game/board/GuideData.h"

ENGINE_COMPONENT(GuidePart);

namespace {
// About 0.72, so the window stays visible through the dark.
constexpr float OverlayAlpha = 184.0f / 255.0f;
constexpr float FadeInTime = 0.6f;
constexpr float HandMoveTime = 0.2f;
// The bar's place among its normal parent's children, where the window's template puts it.
constexpr int ResultContentIndex = 3;
}  // namespace

void GuidePart::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("trGuidePlay", trGuidePlay);
    v.Field("trGuidePaypel", trGuidePaypel);
    v.Field("trGuideUndo", trGuideUndo);
    v.Field("trGuideRemind", trGuideRemind);
    v.Field("trGuideRefresh", trGuideRefresh);
    v.Field("trResultContent", trResultContent);
    v.Field("trResultContentParent", trResultContentParent);
    v.Field("trBtnPaypel", trBtnPaypel);
    v.Field("trBtnUndo", trBtnUndo);
    v.Field("trBtnRemind", trBtnRemind);
    v.Field("trBtnRefresh", trBtnRefresh);
    v.Field("trBtnPaypelParent", trBtnPaypelParent);
    v.Field("trBtnUndoParent", trBtnUndoParent);
    v.Field("trBtnRemindParent", trBtnRemindParent);
    v.Field("trBtnRefreshParent", trBtnRefreshParent);
    v.Field("trBlockParent", trBlockParent);
    v.Field("trPlayHand", trPlayHand);
    v.Field("gaPaypelHand", gaPaypelHand);
    v.Field("block", block);
}

// Alpha is set to 0 before the tween, so an overlay shown again starts clear and not at the value
// its last fade reached. A node without an Image is only switched on.
void GuidePart::FadeIn(engine::Node& ga) {
    ga.SetActive(true);
    if (auto* image = ga.GetComponent<engine::Image>()) {
        engine::Color color = image->GetColor();
        color.a = 0;
        image->SetColor(color);
        engine::DOFade(*image, OverlayAlpha, FadeInTime);
    }
}

void GuidePart::GuidePlayBegin(Block& guided) {
    FadeIn(*trGuidePlay);
    block = &guided;
    trResultContent->SetParent(trGuidePlay.Get());
    // Bar and block take places 0 and 1, ahead of the overlay's other children.
    trResultContent->SetSiblingIndex(0);
    guided.Rtf()->SetParent(trGuidePlay.Get());
    guided.Rtf()->SetSiblingIndex(1);
    GuideData::IsGuidingPlay = true;
    std::vector<Cell*> cells = guided.Cells();
    // The hand starts on the last tile of the block; with no tiles it stays where it was.
    if (!cells.empty()) trPlayHand->SetPosition(cells.back()->Rtf()->Position());
}

void GuidePart::UpdatePlayHandPos(engine::Vector3 pos) {
    const engine::Vector3 at = trPlayHand->Position();
    // Only x and y are compared, so a repeated call with the hand's present place starts no new
    // tween, even if z differs.
    if (at.x == pos.x && at.y == pos.y) return;
    engine::DOMove(*trPlayHand, pos, HandMoveTime);
}

void GuidePart::RestorePlayNodes() {
    trGuidePlay->SetActive(false);
    trResultContent->SetParent(trResultContentParent.Get());
    // The index counts among the new parent's children, so it is set after the parent.
    trResultContent->SetSiblingIndex(ResultContentIndex);
    if (Block* guided = block.Get()) {
        guided->Rtf()->SetParent(trBlockParent.Get());
        // The block's old index is not kept: it goes to the end, which is its former place only if
        // it was last there.
        guided->Rtf()->SetAsLastSibling();
    }
    block.Reset();
    GuideData::IsGuidingPlay = false;
}

void GuidePart::GuidePlayEnded() {
    RestorePlayNodes();
    GuideData::IsGuidedPlay.SetValue(true);
}

void GuidePart::GuidePlayAbort() {
    // A move still running would go on pulling the hand away from where the next GuidePlayBegin
    // puts it.
    engine::DOKill(*trPlayHand);
    RestorePlayNodes();
}

void GuidePart::ButtonGuideBegin(engine::Node& overlay, engine::Node& button) {
    canTouchCell = false;
    FadeIn(overlay);
    button.SetParent(&overlay);
    button.SetSiblingIndex(0);
}

// Undoes ButtonGuideBegin; the button becomes the last child of its parent, whatever its place was
// before.
void GuidePart::ButtonGuideEnded(engine::Node& overlay, engine::Node& button, engine::Node& buttonParent) {
    canTouchCell = true;
    overlay.SetActive(false);
    button.SetParent(&buttonParent);
    button.SetAsLastSibling();
}

void GuidePart::GuidePaypelBegin() {
    ButtonGuideBegin(*trGuidePaypel, *trBtnPaypel);
    GuideData::IsGuidedPaypel.SetValue(true);
    GuideData::IsGuidingPaypel = true;
    gaPaypelHand->SetActive(true);
}

void GuidePart::GuidePaypelEnded() {
    ButtonGuideEnded(*trGuidePaypel, *trBtnPaypel, *trBtnPaypelParent);
    GuideData::IsGuidingPaypel = false;
    gaPaypelHand->SetActive(false);
}

void GuidePart::GuideUndoBegin() {
    ButtonGuideBegin(*trGuideUndo, *trBtnUndo);
    GuideData::IsGuidedUndo.SetValue(true);
}

void GuidePart::GuideUndoEnded() {
    ButtonGuideEnded(*trGuideUndo, *trBtnUndo, *trBtnUndoParent);
    GuideData::IsGuidingUndo = false;
}

void GuidePart::GuideRemindBegin() {
    ButtonGuideBegin(*trGuideRemind, *trBtnRemind);
    GuideData::IsGuidedRemind.SetValue(true);
}

void GuidePart::GuideRemindEnded() {
    ButtonGuideEnded(*trGuideRemind, *trBtnRemind, *trBtnRemindParent);
    GuideData::IsGuidingRemind = false;
}

void GuidePart::GuideRefreshBegin() {
    ButtonGuideBegin(*trGuideRefresh, *trBtnRefresh);
    GuideData::IsGuidedRefresh.SetValue(true);
}

void GuidePart::GuideRefreshEnded() {
    ButtonGuideEnded(*trGuideRefresh, *trBtnRefresh, *trBtnRefreshParent);
    GuideData::IsGuidingRefresh = false;
}
