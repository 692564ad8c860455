#pragma once
// The board window: builds a level's layers and tiles, runs the play loop (the finger's tile, the flight
// into the result bar, matching, win and loss), the props undo, hint and refresh, the star timer, the
// treasure-box timer and the guides.

#include <cstdint>
#include <list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/board/Block.h"
#include "game/board/Cell.h"
#include "game/board/GuidePart.h"
#include "game/board/LevelInfo.h"
#include "game/board/ShowState.h"
#include "game/effects/ExplodeOutAndFlyEffect.h"
#include "game/effects/ParticleBurst.h"
#include "game/resources/ComponentPool.h"
#include "game/ui/UIBaseWindow.h"

class GameWindow : public UIBaseWindow,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler {
public:
    static constexpr float maxStarTime = 300;
    // The bar holds seven tiles: a tap needs a free slot, a full bar without a triple loses.
    static constexpr int ResultLimit = 7;

    void Fields(engine::FieldVisitor& v) override;

    ::ExistType ExistType() const override { return ::ExistType::Repeat; }

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    void OnWindowShow(UIIBaseWindow& window) override;
    void OnWindowHide(UIIBaseWindow& window) override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    // Board. The window's own Init (the manager's, with its update mode) stays callable beside it.
    using UIBaseWindow::Init;
    void Init();
    void RefreshAllShade();
    void RefreshCellShade(Block& block);
    void RandomAllCellIds();
    void BlockMoveIn();
    // Play loop.
    Cell* FindInteractableCell(engine::Vector2 screenPoint) const;
    void PutIntoResult(Cell& cell);
    void AdjustResultPosition();
    // Props.
    void OnClickUndo();
    void Undo();
    void OnClickRemind();
    bool CanRemove() const;
    std::vector<Cell*> FindRemind();
    void OnClickRefresh();
    void RefreshPropCount();
    void OnClickPause();
    void Pause() { isStarCountDown = false; }
    void Resume() { isStarCountDown = true; }
    void OnClickBox();
    void RefreshBox();
    void OnClickPot();
    void OnClickPaypel();
    void RefreshStarSlider();

    // Makes every deal, shuffle and hint choice of the following boards follow `seed`, so a bot's run
    // can be repeated; without one (the game) they follow the clock.
    void SetDealSeed(std::optional<std::uint32_t> seed);

    // What tests, the bot and the debug console read.
    const std::optional<LevelInfo>& CurrentLevel() const { return levelInfo; }
    const std::vector<Block*>& Blocks() const { return m_Blocks; }
    const std::vector<Cell*>& BoardCells() const { return m_Cells; }
    const std::list<Cell*>& ResultCells() const { return resultCells; }
    const std::list<Cell*>& MoveCells() const { return moveCells; }
    Cell* CurCell() const { return curCell; }
    float StarTime() const { return starTime; }
    void SetStarTime(float value) { starTime = value; }
    bool IsStarCountDown() const { return isStarCountDown; }
    int StartCount() const { return startCount; }
    float LeftWatchBoxVideoTime() const { return leftWatchBoxVideoTime; }
    bool IsRemindingCellMoving() const { return isRemindingCellMoving; }
    int MoveBlockCount() const { return moveBlockCount; }
    Block* GuidingBlock() const { return guidingBlock; }
    GuidePart* Guide() const { return guidePart.Get(); }
    engine::Button* BtnUndo() const { return btnUndo.Get(); }
    engine::Button* BtnRemind() const { return btnRemind.Get(); }
    engine::Button* BtnRefresh() const { return btnRefresh.Get(); }
    engine::Button* BtnPaypel() const { return btnPaypel.Get(); }
    // The message shown instead of a board whose level cannot be read; empty while a board is shown.
    const std::string& LoadError() const { return loadError; }

protected:
    void Start() override;
    void Update() override;

private:
    void Clear();
    // Loads the current level and deals its faces; false (and the message shown) when that fails.
    bool LoadLevel(int level);
    void ShowLoadError(int level, const std::string& message);
    void CreateBlockAndCell();
    void RandomSameBlockCellIds();
    Block* CreateBlock();
    Cell* CreateCell();
    ParticleBurst* CreateEffect();
    void OnOneBlockMoveIn(Block& block);
    void OnBlockMoveEnded();
    void Highlight(engine::Vector2 screenPoint);
    void OnMoveToResultEnd(Cell& cell);
    void RemoveOneGroup(engine::Node& trCenter);
    void JudgeFailed();
    void ReleaseCell(Cell& cell);
    void GameSuccess();
    void GameFailed();
    void Remind(std::vector<Cell*> cells);
    void RemoveFromBar(Cell& cell);
    bool OnBoard(const Cell& cell) const;
    // Runs the tile's one-shot landing action: at its landing, or when that landing will never come
    // (sent back by undo, or gone from the board before a hint could play it).
    void RunMoveToResultEndAction(Cell& cell);
    // The face of the first two bar tiles that share one, from the left.
    std::optional<int> FirstPairFace() const;
    // The seed of the next shuffle: none unless a deal seed was set.
    std::optional<int> NextSeed();

    // From the template.
    engine::Ref<engine::Button> btnUndo, btnRemind, btnRefresh, btnPause, btnBox, btnPot, btnPaypel;
    engine::Ref<engine::Text> txtUndoCount, txtRemindCount, txtRefreshCount, txtPotCoinCount;
    engine::Ref<engine::Slider> starSlider;
    std::vector<engine::Ref<engine::Node>> stars;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Node> rtfCellContent, rtfBlockContent, rtfResultContent, rtfEffectContent;
    engine::Ref<Block> blockTemp;
    engine::Ref<Cell> cellTemp;
    engine::Ref<ParticleBurst> removeEffectTemp;
    engine::Ref<GuidePart> guidePart;
    engine::Ref<ExplodeOutAndFlyEffect> explodeOutAndFlyEffect;
    engine::Ref<engine::Node> trPot;
    engine::Ref<engine::Animator> aniBox;
    engine::Ref<engine::Node> gaBoxVideoIcon, gaBoxTime;
    engine::Ref<engine::Text> txtBoxTime;
    engine::Ref<engine::Node> gaLoadError;
    engine::Ref<engine::Text> txtLoadError;

    // Layers and tiles are owned by their nodes under the window and are never destroyed, only pooled.
    std::optional<LevelInfo> levelInfo;
    std::vector<Block*> m_Blocks;
    std::vector<Cell*> m_Cells;
    ComponentPool<Block> blockPools;
    ComponentPool<Cell> cellPools;
    ComponentPool<ParticleBurst> removeEffectPool;
    engine::Ref<engine::Tween> remindSequence;
    std::list<Cell*> resultCells;
    std::list<Cell*> moveCells;
    Cell* curCell = nullptr;
    float starTime = maxStarTime;
    bool isStarCountDown = false;
    int startCount = 3;
    Block* guidingBlock = nullptr;
    float leftWatchBoxVideoTime = 0;
    bool isRemindingCellMoving = false;
    float watchBoxVideoInterval = 600;
    int moveBlockCount = 0;
    std::string loadError;
    std::optional<std::mt19937> dealRandom;
};
