#pragma once
// The guides' overlay inside the board window: darkens the window, lifts what the player is to use above
// the dark, points at it, and puts everything back when the guide ends.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Node.h"
#include "game/resources/OptimizedComponent.h"

class Block;

class GuidePart : public OptimizedComponent {
public:
    void Fields(engine::FieldVisitor& v) override;

    // False exactly while a button guide is on screen: tiles do not react then.
    bool canTouchCell = true;

    void GuidePlayBegin(Block& guided);
    void UpdatePlayHandPos(engine::Vector3 pos);
    void GuidePlayEnded();
    // Puts the lifted layer and bar back without storing the guide as shown, when the board is rebuilt
    // while the guide runs; the guide then starts again on the new board.
    void GuidePlayAbort();

    void GuidePaypelBegin();
    void GuidePaypelEnded();
    void GuideUndoBegin();
    void GuideUndoEnded();
    void GuideRemindBegin();
    void GuideRemindEnded();
    void GuideRefreshBegin();
    void GuideRefreshEnded();

    void FadeIn(engine::Node& ga);

private:
    void ButtonGuideBegin(engine::Node& overlay, engine::Node& button);
    void ButtonGuideEnded(engine::Node& overlay, engine::Node& button, engine::Node& buttonParent);
    void RestorePlayNodes();

    engine::Ref<engine::Node> trGuidePlay;
    engine::Ref<engine::Node> trGuidePaypel;
    engine::Ref<engine::Node> trGuideUndo;
    engine::Ref<engine::Node> trGuideRemind;
    engine::Ref<engine::Node> trGuideRefresh;
    engine::Ref<engine::Node> trResultContent;
    engine::Ref<engine::Node> trResultContentParent;
    engine::Ref<engine::Node> trBtnPaypel;
    engine::Ref<engine::Node> trBtnUndo;
    engine::Ref<engine::Node> trBtnRemind;
    engine::Ref<engine::Node> trBtnRefresh;
    engine::Ref<engine::Node> trBtnPaypelParent;
    engine::Ref<engine::Node> trBtnUndoParent;
    engine::Ref<engine::Node> trBtnRemindParent;
    engine::Ref<engine::Node> trBtnRefreshParent;
    engine::Ref<engine::Node> trBlockParent;
    engine::Ref<engine::Node> trPlayHand;
    engine::Ref<engine::Node> gaPaypelHand;
    engine::Ref<Block> block;
};
