/*
 * Runs one level of the tile board, from dealing the faces to the win or the loss. Show with Start
 * calls Init, which loads, deals and builds, and BlockMoveIn then holds the input until the last
 * layer has landed. A tap goes from OnPointerUp through PutIntoResult to a flight whose landing,
 * OnMoveToResultEnd, removes a set or judges a loss. Three lists carry the state: m_Cells holds
 * the tiles on the layers, resultCells the bar from left to right, and moveCells the bar tiles in
 * the order they can be undone. Props change the same lists, so landings and hint steps look a
 * tile up again before acting.
 */
#include "game/board/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/app/GameConfig.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/board/FaceAllotment.h"
#include "game/board/GuideData.h"
#include "game/board/LevelFile.h"
#include "game/data/DateTime.h"
#include "game/data/PlayerData.h"
#include "game/data/PropType.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"
#include "game/localization/Extensions.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"
#include "game/localization/LocalizationText.h"
#include "game/net/Utils.h"
#include "game/platform/AnalysisController.h"
#include "game/resources/ResourceManager.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"

ENGINE_COMPONENT(GameWindow);

namespace {
// One star stands for 75 units of starTime, so 160 left shows two stars and 70 shows none.
constexpr float StarsPerSecond = 1.0f / 75;
constexpr float StarBonus = 10;
constexpr float RemoveEffectTime = 0.5f;
constexpr float RemindInterval = 0.1f;
constexpr int PotChancePercent = 15;
constexpr int PotCoinMin = 30;
constexpr int PotCoinMax = 90;
constexpr int PotCoinCap = 1500;
constexpr float BarY = 20;
constexpr int RateUsLevel = 10;

// Windows send the state itself or its number.
ShowState ReadShowState(const std::optional<WindowParameter>& parameter) {
    // A window shown without a parameter starts a level. A number outside the enum matches no case
    // in Show, which then only refreshes the displays.
    if (!parameter) return ShowState::Start;
    if (const auto* state = std::any_cast<ShowState>(&parameter->content)) return *state;
    return static_cast<ShowState>(parameter->IntValue());
}

std::string CountText(int count) {
    // The plus sign marks a prop that has run out; pressing its button then leads to the shop.
    return count <= 0 ? "+" : std::to_string(count);
}

template <class List>
void Erase(List& list, Cell* cell) {
    // A tile that is not in the list is left alone, so callers need not check first.
    auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void GameWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnUndo", btnUndo);
    v.Field("btnRemind", btnRemind);
    v.Field("btnRefresh", btnRefresh);
    v.Field("btnPause", btnPause);
    v.Field("btnBox", btnBox);
    v.Field("btnPot", btnPot);
    v.Field("btnPaypel", btnPaypel);
    v.Field("txtUndoCount", txtUndoCount);
    v.Field("txtRemindCount", txtRemindCount);
    v.Field("txtRefreshCount", txtRefreshCount);
    v.Field("txtPotCoinCount", txtPotCoinCount);
    v.Field("starSlider", starSlider);
    v.Field("stars", stars);
    v.Field("txtLevel", txtLevel);
    v.Field("rtfCellContent", rtfCellContent);
    v.Field("rtfBlockContent", rtfBlockContent);
    v.Field("rtfResultContent", rtfResultContent);
    v.Field("rtfEffectContent", rtfEffectContent);
    v.Field("blockTemp", blockTemp);
    v.Field("cellTemp", cellTemp);
    v.Field("removeEffectTemp", removeEffectTemp);
    v.Field("guidePart", guidePart);
    v.Field("explodeOutAndFlyEffect", explodeOutAndFlyEffect);
    v.Field("trPot", trPot);
    v.Field("aniBox", aniBox);
    v.Field("gaBoxVideoIcon", gaBoxVideoIcon);
    v.Field("gaBoxTime", gaBoxTime);
    v.Field("txtBoxTime", txtBoxTime);
    v.Field("gaLoadError", gaLoadError);
    v.Field("txtLoadError", txtLoadError);
}

void GameWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnUndo, [this] { OnClickUndo(); });
    ButtonExtension::AddListener(*btnRemind, [this] { OnClickRemind(); });
    ButtonExtension::AddListener(*btnRefresh, [this] { OnClickRefresh(); });
    ButtonExtension::AddListener(*btnPause, [this] { OnClickPause(); });
    ButtonExtension::AddListener(*btnBox, [this] { OnClickBox(); });
    ButtonExtension::AddListener(*btnPot, [this] { OnClickPot(); });
    ButtonExtension::AddListener(*btnPaypel, [this] { OnClickPaypel(); });
}

// ---- Showing -------------------------------------------------------------------------------------------

void GameWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                      const std::string& showTrigger) {
    UIBaseWindow::Show(parameter, std::move(hideAction), showTrigger);
    RefreshBox();
    const ShowState state = ReadShowState(parameter);
    switch (state) {
        case ShowState::Resume:
            isStarCountDown = true;
            break;
        case ShowState::Revive:
            isStarCountDown = true;
            // A revive replaces the order of taking with the bar's order, so the two undos send
            // back the two rightmost tiles: a bar of 2 2 5 7 loses 7, then 5. Undo is called
            // directly, so no prop is spent.
            moveCells.assign(resultCells.begin(), resultCells.end());
            Undo();
            Undo();
            break;
        case ShowState::Start:
            if (PlayerData::CurLevelId.Value() == RateUsLevel && !PlayerData::IsRated.Value()) {
                UIManager::Instance().ShowWindow("RateUsWindow");
                // Set as soon as the window is shown, whatever the player does in it, so that the
                // request does not come again.
                PlayerData::IsRated.SetValue(true);
            }
            Init();
            // The clock of a new level stands still until the first set is removed or the last
            // popup closes.
            isStarCountDown = false;
            starTime = maxStarTime;
            break;
        case ShowState::PassLevel:
            break;
    }
    RefreshStarSlider();
    RefreshPropCount();
    if (PlayerData::CurLevelId.Value() == 2 && UserInfo::N1 == 0 && !GuideData::IsGuidedPaypel.Value())
        guidePart->GuidePaypelBegin();
}

void GameWindow::OnWindowShow(UIIBaseWindow& window) {
    (void)window;
    // Star time must not run while a popup hides the board.
    if (UIManager::Instance().ShowedPopupCount() > 0) isStarCountDown = false;
}

void GameWindow::OnWindowHide(UIIBaseWindow& window) {
    (void)window;
    // The closed window may have sold or given props, so the counts are read again.
    RefreshPropCount();
    if (UIManager::Instance().ShowedPopupCount() == 0) isStarCountDown = true;
}

void GameWindow::SetDealSeed(std::optional<std::uint32_t> seed) {
    if (seed)
        dealRandom.emplace(*seed);
    else
        dealRandom.reset();
}

std::optional<int> GameWindow::NextSeed() {
    // Without a generator there is no seed, and the shuffles choose their own randomness.
    if (!dealRandom) return std::nullopt;
    // The mask keeps 31 bits, so the seed is not negative: 0xFFFFFFFF becomes 2147483647. Each
    // call moves the generator on, so a repeatable deal also depends on the shuffles asking in the
    // same order.
    return static_cast<int>((*dealRandom)() & 0x7fffffff);
}

// ---- Building the board --------------------------------------------------------------------------------

void GameWindow::Init() {
    // A count below none can only come from a damaged or edited store; it counts as none from now on.
    for (auto [count, name] :
         {std::pair{&PlayerData::UndoCount, "undo"}, std::pair{&PlayerData::RemindCount, "hint"},
          std::pair{&PlayerData::RefreshCount, "shuffle"}}) {
        if (count->Value() >= 0) continue;
        Dbg::LogError(std::string("The stored ") + name + " count is " + std::to_string(count->Value()) +
                      "; it counts as none");
        // OnClickRemind opens the shop at exactly 0, so a count of -1 would leave its button doing
        // nothing.
        count->SetValue(0);
    }
    const int level = PlayerData::CurLevelId.Value();
    if (txtLevel) {
        // The title's words come from its localized label; a bare template shows the number alone.
        if (auto* title = txtLevel->GetComponent<LocalizationText>())
            title->InsertText(std::to_string(level));
        else
            txtLevel->SetText(std::to_string(level));
    }
    // The result is only kept here, because the old board still has to be cleared when the new
    // level fails to load.
    const bool loaded = LoadLevel(level);
    // The pools must be ready before Clear, which releases the old board's layers and tiles into
    // them.
    blockPools.Init([this] { return CreateBlock(); });
    cellPools.Init([this] { return CreateCell(); });
    removeEffectPool.Init([this] { return CreateEffect(); });
    Clear();
    // After a failed load levelInfo is empty, and CreateBlockAndCell would read through it.
    if (!loaded) return;
    CreateBlockAndCell();
    RandomSameBlockCellIds();
    BlockMoveIn();
}

bool GameWindow::LoadLevel(int level) {
    engine::Result<LevelInfo> read =
        LevelFile::Load(level, [](const std::string& path) -> engine::Result<std::string> {
            std::shared_ptr<TextAsset> text = ResourceManager::LoadResource<TextAsset>(path, false, false);
            if (!text) return engine::Error{"the package has no level file " + path};
            return text->Text;
        });
    if (!read) {
        ShowLoadError(level, read.ErrorMessage());
        return false;
    }
    // The faces are dealt before anything is built, so a level that cannot be dealt leaves no half board.
    engine::Result<LevelInfo> dealt = FaceAllotment::AllotCellId(read.Value(), NextSeed());
    if (!dealt) {
        ShowLoadError(level, "Level " + std::to_string(level) + " cannot be dealt: " + dealt.ErrorMessage());
        return false;
    }
    // Replaced only once both reading and dealing have worked; an error text from an earlier
    // attempt then goes away.
    levelInfo = std::move(dealt).Value();
    loadError.clear();
    if (gaLoadError) gaLoadError->SetActive(false);
    return true;
}

void GameWindow::ShowLoadError(int level, const std::string& message) {
    Dbg::LogError("GameWindow: " + message);
    // An earlier level's record must not outlive the failure, or it would still set the bar's
    // capacity in AdjustResultPosition.
    levelInfo.reset();
    loadError = message;
    // The player reads that the level would not open, in their language; the cause is for the log.
    if (txtLoadError) {
        txtLoadError->SetLanguage(LanguageTag(LanguageData::CurLanguage()));
        txtLoadError->SetText(LocalizationText::Format(LanguageData::GetLocalization("关卡加载失败的提示"),
                                                       std::to_string(level)));
    }
    if (gaLoadError) gaLoadError->SetActive(true);
}

void GameWindow::Clear() {
    // Forgotten before the tiles are parked, so that a later press or drag does not end a
    // highlight on a pooled tile.
    curCell = nullptr;
    // A board rebuilt during a fly-in gives back the input the fly-in holds.
    if (moveBlockCount > 0) {
        moveBlockCount = 0;
        UIManager::Instance().SetEnableEventSystem(true);
    }
    if (GuideData::IsGuidingPlay) guidePart->GuidePlayAbort();
    // Hint steps still to come would otherwise run on tiles that the pool may already have handed
    // to the new board.
    if (remindSequence) remindSequence->Kill();
    for (Block* block : m_Blocks) {
        // A layer still flying in must not report its landing to the next board, where it would
        // count down moveBlockCount too early.
        engine::DOKill(*block->Rtf());
        blockPools.Release(block);
    }
    m_Blocks.clear();
    // Parked tiles get a common parent outside the layers, so a reused layer does not bring old
    // tiles along.
    auto park = [this](Cell* cell) {
        cell->Rtf()->SetParent(rtfCellContent.Get());
        cellPools.Release(cell);
    };
    // Tiles shrinking after a set are in neither list; the callback of their ScaleToZero releases
    // them.
    std::for_each(m_Cells.begin(), m_Cells.end(), park);
    std::for_each(resultCells.begin(), resultCells.end(), park);
    m_Cells.clear();
    resultCells.clear();
    moveCells.clear();
    // The killed hint can no longer reach the action that opens this lock, so it is opened here.
    isRemindingCellMoving = false;
    guidingBlock = nullptr;
}

void GameWindow::CreateBlockAndCell() {
    // Layers are later found by using blockId as an index into m_Blocks, so the records have to
    // come in id order, starting at 0.
    for (const BlockInfo& info : levelInfo->blockInfos) {
        Block* block = blockPools.Get();
        block->Init(info);
        m_Blocks.push_back(block);
    }
    std::vector<CellInfo> sorted = levelInfo->cellInfos;
    // Cell::Init puts each new tile last among its siblings, so the order of creation is the
    // drawing order. In one layer, keys (2,0), (1,1) and (0,0) are created as (0,0), (1,1), (2,0):
    // the diagonals are 0, 0 and 2, and x settles the tie.
    std::sort(sorted.begin(), sorted.end(),
              [](const CellInfo& a, const CellInfo& b) { return a.CompareTo(b) < 0; });
    for (const CellInfo& info : sorted) {
        Cell* cell = cellPools.Get();
        cell->Init(info, GameConfig::cellSize, *m_Blocks[info.blockId]);
        m_Cells.push_back(cell);
    }
}

void GameWindow::RandomSameBlockCellIds() {
    // Each layer draws a seed of its own, in layer order, so a seeded board repeats.
    for (Block* block : m_Blocks) block->RandomCellIds(NextSeed());
}

void GameWindow::RandomAllCellIds() {
    // The faces on the board are only dealt out again among the same tiles, so the number of
    // copies of each face stays as it was. If the bar holds one 5 and the board two, the board
    // still holds two afterwards and the set can be finished.
    std::vector<int> ids;
    ids.reserve(m_Cells.size());
    for (Cell* cell : m_Cells) ids.push_back(cell->Id());
    Extensions::Shuffle(ids, NextSeed());
    for (std::size_t i = 0; i < m_Cells.size(); ++i) m_Cells[i]->ResetId(ids[i]);
}

Block* GameWindow::CreateBlock() {
    engine::Node* node = engine::Instantiate(*blockTemp->GetNode(), rtfBlockContent.Get());
    return node->GetComponent<Block>();
}

Cell* GameWindow::CreateCell() {
    engine::Node* node = engine::Instantiate(*cellTemp->GetNode(), rtfBlockContent.Get());
    return node->GetComponent<Cell>();
}

ParticleBurst* GameWindow::CreateEffect() {
    engine::Node* node = engine::Instantiate(*removeEffectTemp->GetNode(), rtfEffectContent.Get());
    return node->GetComponent<ParticleBurst>();
}

void GameWindow::BlockMoveIn() {
    guidingBlock = nullptr;
    // Input is taken away once per fly-in, and OnBlockMoveEnded or Clear gives it back. A board
    // without layers leaves it on, since no landing would ever return it.
    if (!m_Blocks.empty() && moveBlockCount == 0) UIManager::Instance().SetEnableEventSystem(false);
    // Set before the first MoveIn, because each landing counts it down and the one that reaches 0
    // ends the fly-in.
    moveBlockCount = static_cast<int>(m_Blocks.size());
    // Layers start one interval apart from the bottom up: layer 0 after the delay alone, layer 2
    // after the delay and two intervals.
    for (std::size_t k = 0; k < m_Blocks.size(); ++k)
        m_Blocks[k]->MoveIn(GameConfig::blockMoveDelay + GameConfig::blockMoveInterval * float(k),
                            GameConfig::blockMoveDuration, [this](Block& block) { OnOneBlockMoveIn(block); });
}

void GameWindow::OnOneBlockMoveIn(Block& block) {
    // Cover is worked out from keys, not from positions on screen, so layers above that are still
    // flying already count.
    RefreshCellShade(block);
    if (--moveBlockCount == 0) OnBlockMoveEnded();
}

void GameWindow::OnBlockMoveEnded() {
    UIManager::Instance().SetEnableEventSystem(true);
    const int level = PlayerData::CurLevelId.Value();
    if (!GuideData::IsGuidedPlay.Value() && !m_Blocks.empty()) {
        // While the play guide runs, FindInteractableCell accepts only tiles of this top layer.
        guidingBlock = m_Blocks.back();
        guidePart->GuidePlayBegin(*guidingBlock);
    }
    if (level == 3 && !GuideData::IsGuidedRemind.Value()) {
        guidePart->GuideRemindBegin();
        GuideData::IsGuidingRemind = true;
        RefreshPropCount();
    }
    if (level == 4 && !GuideData::IsGuidedRefresh.Value()) {
        guidePart->GuideRefreshBegin();
        GuideData::IsGuidingRefresh = true;
        RefreshPropCount();
    }
}

void GameWindow::RefreshAllShade() {
    for (Block* block : m_Blocks) RefreshCellShade(*block);
}

void GameWindow::RefreshCellShade(Block& block) {
    // Shade and interactable are set together from one test, so a shaded tile cannot be tapped.
    // The search over the higher layers stops at the first one that covers the tile, and the top
    // layer has none above it, so its tiles come out free.
    const int top = static_cast<int>(m_Blocks.size()) - 1;
    for (Cell* cell : block.Cells()) {
        bool covered = false;
        for (int upper = block.Id() + 1; upper <= top && !covered; ++upper)
            covered = m_Blocks[upper]->IsCovered(cell->Key());
        cell->SetShadeVisible(covered);
        cell->SetInteractable(!covered);
    }
}

// ---- The play loop -------------------------------------------------------------------------------------

Cell* GameWindow::FindInteractableCell(engine::Vector2 screenPoint) const {
    // The guide can lock the tiles; a press then finds nothing, just as it does between tiles.
    if (guidePart && !guidePart->canTouchCell) return nullptr;
    engine::Camera* camera = UIManager::Instance().UICamera();
    if (!camera) return nullptr;
    const engine::Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    // Layers are searched from the top down, so where two free tiles overlap on screen the upper
    // one gets the press.
    for (auto layer = m_Blocks.rbegin(); layer != m_Blocks.rend(); ++layer) {
        if (guidingBlock && *layer != guidingBlock) continue;
        for (Cell* cell : (*layer)->Cells()) {
            if (!cell->Interactable()) continue;
            // The point is tested in the tile's own space, so the enlarged picture of a
            // highlighted tile also counts as a hit.
            const engine::Vector3 local = cell->Rtf()->InverseTransformPoint(world);
            if (cell->Rtf()->GetRect().Contains({local.x, local.y})) return cell;
        }
    }
    return nullptr;
}

void GameWindow::Highlight(engine::Vector2 screenPoint) {
    Cell* hit = FindInteractableCell(screenPoint);
    // A finger moving within one tile must not start the sound and the scaling again, nor
    // overwrite the saved sibling index.
    if (hit == curCell) return;
    // The old tile is lowered before the new one is raised, so at most one tile is highlighted.
    if (curCell) curCell->OnPointerExit();
    curCell = hit;
    if (hit) hit->OnPointerEnter();
}

void GameWindow::OnPointerDown(engine::PointerEventData& eventData) {
    Highlight(eventData.position);
}

void GameWindow::OnBeginDrag(engine::PointerEventData& eventData) {
    Highlight(eventData.position);
}

void GameWindow::OnDrag(engine::PointerEventData& eventData) {
    Highlight(eventData.position);
}

void GameWindow::OnPointerUp(engine::PointerEventData& eventData) {
    Cell* hit = FindInteractableCell(eventData.position);
    if (!hit) {
        // Nothing is under the finger here, so this ends the highlight and forgets the pressed
        // tile. Letting go beside the tiles therefore cancels the tap.
        Highlight(eventData.position);
        return;
    }
    // A hint may have taken the pressed tile while the finger was down; PutIntoResult then cleared
    // curCell, and the release takes nothing.
    if (!curCell) return;
    // The tile taken is the highlighted one, not the one just hit; the hit only shows that the
    // finger is still on a free tile.
    Cell& pressed = *curCell;
    curCell = nullptr;
    pressed.OnPointerExit();
    // Taps go on while a hint plays; the hint checks the bar's room before each of its own tiles.
    if (resultCells.size() < ResultLimit) PutIntoResult(pressed);
}

bool GameWindow::OnBoard(const Cell& cell) const {
    return std::find(m_Cells.begin(), m_Cells.end(), &cell) != m_Cells.end();
}

void GameWindow::PutIntoResult(Cell& cell) {
    // A tile that has left the board (for the bar, or shrinking after its set) is never put again, however
    // a press or a hint still points at it.
    if (!OnBoard(cell)) return;
    // This has to come before SetInteractable(false), because OnPointerExit does nothing on a tile
    // that is not interactable.
    if (curCell == &cell) {
        curCell->OnPointerExit();
        curCell = nullptr;
    }
    // The tile must leave its layer before RefreshAllShade below, or it would still cover the
    // tiles under it.
    cell.RemoveFromBlock();
    Erase(m_Cells, &cell);
    cell.SetShadeVisible(false);
    cell.SetInteractable(false);
    cell.Rtf()->SetParent(rtfResultContent.Get());
    // The flight started below kills the highlight's scaling tween, so the normal size is set at
    // once instead of being left half way.
    cell.Rtf()->SetLocalScale(engine::Vector3::One());
    RefreshAllShade();

    // The new tile goes right after the last one with its face, and a face not yet in the bar goes
    // to the end. With a bar of 3 5 5 8, taking 5 gives 3 5 5 5 8, and taking 9 gives 3 5 5 8 9.
    // The base() of the reverse iterator is already one past the match.
    auto twin = std::find_if(resultCells.rbegin(), resultCells.rend(),
                             [&](const Cell* other) { return other->Id() == cell.Id(); });
    resultCells.insert(twin == resultCells.rend() ? resultCells.end() : twin.base(), &cell);
    // The bar is grouped by face, so the order of taking has to be kept apart for Undo.
    moveCells.push_back(&cell);
    AdjustResultPosition();

    // The guide shows an undo at work, so it waits for a level 2 where the player has one to use.
    if (PlayerData::CurLevelId.Value() == 2 && !GuideData::IsGuidedUndo.Value() &&
        PlayerData::UndoCount.Value() > 0) {
        // Begun after the tile has entered moveCells, so that the undo being shown has something
        // to send back.
        guidePart->GuideUndoBegin();
        GuideData::IsGuidingUndo = true;
        RefreshPropCount();
    }
    if (GuideData::IsGuidingPlay && guidingBlock) {
        std::vector<Cell*> left = guidingBlock->Cells();
        // The guide ends when its layer has been emptied; until then the hand moves on to one of
        // the tiles that are left.
        if (left.empty()) {
            guidePart->GuidePlayEnded();
            guidingBlock = nullptr;
        } else {
            guidePart->UpdatePlayHandPos(left.back()->Rtf()->Position());
        }
    }
}

void GameWindow::AdjustResultPosition() {
    // The level's capacity only centres the slots; whether the bar is full is decided by
    // ResultLimit.
    const int capacity = levelInfo ? levelInfo->resultCapacity : ResultLimit;
    const float w = GameConfig::CellWidth;
    int i = 0;
    for (Cell* cell : resultCells) {
        cell->Rtf()->SetAsLastSibling();
        // Slots are centred on x = 0: seven slots of width 100 run from -300 to 300. Cutting to
        // whole units matters when the half width is uneven: six slots of 95 start at -237, not
        // -237.5.
        const float x = std::trunc(w * float(i) - float(capacity - 1) * 0.5f * w);
        // A tile already on its slot neither flies nor calls back, so calling this again does not
        // judge resting tiles anew.
        cell->MoveToResultContent({x, BarY, 0}, [this](Cell& landed) { OnMoveToResultEnd(landed); });
        ++i;
    }
}

void GameWindow::OnMoveToResultEnd(Cell& cell) {
    // Run before the lookup, so a hint's last tile opens the lock even if it has already left the
    // bar.
    RunMoveToResultEndAction(cell);
    auto at = std::find(resultCells.begin(), resultCells.end(), &cell);
    // A neighbour can be matched while it is still flying; when it lands it is no longer in the
    // bar, and there is nothing left to do.
    if (at == resultCells.end()) return;
    // Looking left is enough, because PutIntoResult places a tile to the right of its twins. In 3
    // 5 5 5 8 the landing at index 3 finds the 5s at 2 and 1.
    if (std::distance(resultCells.begin(), at) >= 2) {
        // The neighbours are fetched as pointers now, since the removals below change the list
        // that the iterator points into.
        Cell* left = *std::prev(at);
        Cell* secondLeft = *std::prev(at, 2);
        if (left->Id() == cell.Id() && secondLeft->Id() == cell.Id()) {
            RemoveOneGroup(*left->Rtf());
            for (Cell* matched : {&cell, left, secondLeft}) {
                RemoveFromBar(*matched);
                // Tested after each removal, so with the board empty the bar becomes empty only at
                // the third tile. Only that tile carries GameSuccess, which therefore runs once,
                // after the shrink.
                if (m_Cells.empty() && resultCells.empty())
                    matched->ScaleToZero([this](Cell& c) {
                        ReleaseCell(c);
                        GameSuccess();
                    });
                else
                    matched->ScaleToZero([this](Cell& c) { ReleaseCell(c); });
            }
        }
    }
    // Reached after a removal too, where the bar is then usually short of the limit and the check
    // ends at once.
    JudgeFailed();
}

void GameWindow::RemoveFromBar(Cell& cell) {
    Erase(resultCells, &cell);
    // A matched tile must also leave the undo history, or Undo would put a vanishing tile back on
    // its layer.
    Erase(moveCells, &cell);
}

void GameWindow::RemoveOneGroup(engine::Node& trCenter) {
    // The bonus stops at the maximum: with 4 missing, a set gives back 4 rather than 10.
    starTime = std::min(starTime + StarBonus, maxStarTime);
    isStarCountDown = true;

    // The effect belongs to the pool and is returned after its half second; without one the set
    // still counts.
    if (ParticleBurst* effect = removeEffectPool.Get()) {
        effect->GetNode()->SetPosition(trCenter.Position());
        engine::MakeSequence(*GetNode()).AppendInterval(RemoveEffectTime).AppendCallback([this, effect] {
            removeEffectPool.Release(effect);
        });
    }

    if (CoreUtils::Utils::Random(0, 99) < PotChancePercent) {
        const int coins = CoreUtils::Utils::Random(PotCoinMin, PotCoinMax);
        // The coins are stored at once and the label follows when the flying coins arrive, so
        // cutting the effect short loses none. At the cap the rest is dropped: 1480 and 45 more
        // make 1500.
        PlayerData::PotCoinCount.SetValue(std::min(PlayerData::PotCoinCount.Value() + coins, PotCoinCap));
        if (explodeOutAndFlyEffect && trPot)
            explodeOutAndFlyEffect->ExplodeOutAndFly(0, coins / 10, trCenter, *trPot, nullptr,
                                                     [this] { RefreshPropCount(); });
        SoundController::Instance().PlaySound(SoundType::PotCoin, false, 1);
    } else {
        SoundController::Instance().PlaySound(SoundType::Blast, false, 1);
    }
}

void GameWindow::JudgeFailed() {
    // Judged only once the bar is full and nothing in it still flies.
    if (resultCells.size() < ResultLimit) return;
    for (const Cell* cell : resultCells)
        if (cell->IsMoving()) return;
    // Each third copy of a face takes its set out of the count, so remaining is the bar's size
    // less three for each set. Faces 2 2 5 2 count 1, 2, 3 and then 1. A full bar that still holds
    // a set is therefore not a loss.
    std::map<int, int> counts;
    int remaining = 0;
    for (const Cell* cell : resultCells) {
        if (++counts[cell->Id()] == 3) {
            counts[cell->Id()] = 0;
            remaining -= 2;
        } else {
            ++remaining;
        }
    }
    if (remaining >= ResultLimit) GameFailed();
}

void GameWindow::ReleaseCell(Cell& cell) {
    // A hint's last tile can be matched and shrink before its own landing; its action must run
    // before the tile goes back to the pool.
    RunMoveToResultEndAction(cell);
    // The bar closes the gap when a matched tile has finished shrinking, not when it is taken out
    // of the list.
    AdjustResultPosition();
    cell.Rtf()->SetParent(rtfCellContent.Get());
    cellPools.Release(&cell);
}

void GameWindow::GameSuccess() {
    isStarCountDown = false;
    // Star time has no floor and can run below zero: at -80 the count is -1, which the success
    // window should receive as 0.
    startCount = std::max(0, startCount);
    UIManager::Instance().ShowWindow("SuccessWindow", WindowParameter(std::int32_t(startCount)));
}

void GameWindow::GameFailed() {
    isStarCountDown = false;
    UIManager::Instance().ShowWindow("FailedWindow");
}

// ---- Props ---------------------------------------------------------------------------------------------

void GameWindow::RefreshPropCount() {
    // A button works once its guide has been passed, even at a count of 0, because the press then
    // opens the shop.
    if (btnUndo) btnUndo->SetInteractable(GuideData::IsGuidedUndo.Value());
    if (btnRemind) btnRemind->SetInteractable(GuideData::IsGuidedRemind.Value());
    if (btnRefresh) btnRefresh->SetInteractable(GuideData::IsGuidedRefresh.Value());
    if (txtUndoCount) txtUndoCount->SetText(CountText(PlayerData::UndoCount.Value()));
    if (txtRemindCount) txtRemindCount->SetText(CountText(PlayerData::RemindCount.Value()));
    if (txtRefreshCount) txtRefreshCount->SetText(CountText(PlayerData::RefreshCount.Value()));
    if (txtPotCoinCount) txtPotCoinCount->SetText(std::to_string(PlayerData::PotCoinCount.Value()));
}

void GameWindow::OnClickUndo() {
    // With nothing to take back, neither a prop is spent nor the shop opened.
    if (moveCells.empty()) return;
    if (PlayerData::UndoCount.Value() > 0) {
        PlayerData::UndoCount.SetValue(PlayerData::UndoCount.Value() - 1);
        RefreshPropCount();
        Undo();
        if (GuideData::IsGuidingUndo) guidePart->GuideUndoEnded();
        AnalysisController::TraceEvent("Item_undo", "");
    } else {
        UIManager::Instance().ShowWindow("ShopWindow", WindowParameter(PropType::Undo));
        AnalysisController::TraceEvent("Itemnone_undo", "");
    }
}

void GameWindow::Undo() {
    // The revive calls this twice without looking at the history first, so an empty one is simply
    // passed over.
    if (moveCells.empty()) return;
    Cell& cell = *moveCells.back();
    moveCells.pop_back();
    Erase(resultCells, &cell);
    // The way back replaces the flight into the bar, so the landing will not come. A hint waiting
    // for it must be told here, or its lock would stay closed.
    RunMoveToResultEndAction(cell);
    // The tile counts as on the board from now on, while the bar and the shades catch up when its
    // way back ends.
    m_Cells.push_back(&cell);
    cell.MoveToBlock(*m_Blocks[cell.BlockId()], [this](Cell&) {
        AdjustResultPosition();
        RefreshAllShade();
    });
}

void GameWindow::RunMoveToResultEndAction(Cell& cell) {
    // The action is moved out and the field cleared before the call, so it runs once even if the
    // call leads back here or sets a new one. A moved-from std::function is not certain to be
    // empty, hence the explicit null.
    if (auto action = std::move(cell.OnMoveToResultEndAction)) {
        cell.OnMoveToResultEndAction = nullptr;
        action();
    }
}

void GameWindow::OnClickRemind() {
    if (m_Cells.empty()) return;
    // With props left but a hint still playing or no room for one, neither branch applies and the
    // press has no effect.
    if (PlayerData::RemindCount.Value() > 0 && !isRemindingCellMoving && CanRemove()) {
        // Chosen before the prop is taken: a hint with nothing to play costs nothing and locks nothing.
        std::vector<Cell*> cells = FindRemind();
        if (cells.empty()) return;
        // Held until the hint's last tile lands, is undone, is released or is skipped, so two
        // hints do not overlap.
        isRemindingCellMoving = true;
        PlayerData::RemindCount.SetValue(PlayerData::RemindCount.Value() - 1);
        RefreshPropCount();
        Remind(std::move(cells));
        if (GuideData::IsGuidingRemind) guidePart->GuideRemindEnded();
        AnalysisController::TraceEvent("Item_hint", "");
    } else if (PlayerData::RemindCount.Value() == 0) {
        UIManager::Instance().ShowWindow("ShopWindow", WindowParameter(PropType::Remind));
        AnalysisController::TraceEvent("Itemnone_hint", "");
    }
}

bool GameWindow::CanRemove() const {
    const std::size_t count = resultCells.size();
    if (count >= ResultLimit) return false;
    // With a single slot left, a hint can only help by finishing a pair. With two or more free, a
    // set begun in the bar needs at most two tiles, which fit.
    if (count != ResultLimit - 1) return true;
    return FirstPairFace().has_value();
}

std::optional<int> GameWindow::FirstPairFace() const {
    // The leftmost face with a second copy wins, so CanRemove and FindRemind agree on the pair.
    for (auto a = resultCells.begin(); a != resultCells.end(); ++a)
        for (auto b = std::next(a); b != resultCells.end(); ++b)
            if ((*a)->Id() == (*b)->Id()) return (*a)->Id();
    return std::nullopt;
}

// A tween sequence rather than a coroutine: showing the window again (the end of a pause) stops the
// window's coroutines, and a hint cut off there would keep its lock.
void GameWindow::Remind(std::vector<Cell*> cells) {
    // The lock hangs on the last tile of the list, so the list must not be empty; OnClickRemind
    // checks that.
    cells.back()->OnMoveToResultEndAction = [this] { isRemindingCellMoving = false; };
    engine::Sequence& sequence = engine::MakeSequence(*GetNode());
    // The intervals add up: three tiles leave about 0.1, 0.2 and 0.3 seconds after the press.
    for (Cell* cell : cells)
        sequence.AppendInterval(RemindInterval).AppendCallback([this, cell, face = cell->Id()] {
            // Taps, an undo or a refresh in between may have changed the board and the bar: a tile is played
            // only while it is still on the board with the face the hint chose, and while the bar has room.
            if (OnBoard(*cell) && cell->Id() == face && resultCells.size() < ResultLimit)
                PutIntoResult(*cell);
            else
                RunMoveToResultEndAction(*cell);
        });
    // Remembered so that Clear can stop a hint that has not finished.
    remindSequence = &sequence;
}

std::vector<Cell*> GameWindow::FindRemind() {
    auto boardCellsOf = [this](int face) {
        std::vector<Cell*> list;
        // Covered tiles are included, so a hint may pull a tile out from under others.
        for (Cell* cell : m_Cells)
            if (cell->Id() == face) list.push_back(cell);
        Extensions::Shuffle(list, NextSeed());
        return list;
    };
    // One slot is left, so exactly one tile is chosen: the third copy of a pair already in the
    // bar.
    if (resultCells.size() == ResultLimit - 1) {
        const std::optional<int> pair = FirstPairFace();
        if (!pair) {
            Dbg::LogError("Could not find correct cell");
            return {};
        }
        std::vector<Cell*> list = boardCellsOf(*pair);
        if (list.empty()) return {};
        return {list.front()};
    }
    if (!resultCells.empty()) {
        // The set is built on the leftmost tile's face: a bar of 4 4 7 needs one more 4, and 4 7 9
        // needs two.
        const int face = resultCells.front()->Id();
        const int need = 3 - static_cast<int>(std::count_if(resultCells.begin(), resultCells.end(),
                                                            [&](const Cell* c) { return c->Id() == face; }));
        // Three copies are already in the bar and waiting for a landing; the empty answer makes
        // the hint cost nothing.
        if (need <= 0) return {};
        std::vector<Cell*> list = boardCellsOf(face);
        list.resize(std::min<std::size_t>(list.size(), std::size_t(need)));
        return list;
    }
    if (m_Cells.empty()) return {};
    std::vector<Cell*> free;
    for (Cell* cell : m_Cells)
        if (cell->Interactable()) free.push_back(cell);
    if (free.empty()) return {};
    Extensions::Shuffle(free, NextSeed());
    // The map is sorted by face number, so choosing from it directly would favour low faces. This
    // list keeps the shuffled order in which the faces turned up.
    std::vector<int> faceOrder;
    std::map<int, std::vector<Cell*>> groups;
    for (Cell* cell : free) {
        auto& group = groups[cell->Id()];
        if (group.empty()) faceOrder.push_back(cell->Id());
        group.push_back(cell);
    }
    for (int face : faceOrder)
        if (groups[face].size() >= 3) return {groups[face].begin(), groups[face].begin() + 3};
    // No face has three free tiles, so one free tile is joined by up to two of its copies from
    // anywhere on the board, covered ones included.
    Cell* first = free.front();
    std::vector<Cell*> others;
    for (Cell* cell : boardCellsOf(first->Id()))
        if (cell != first) others.push_back(cell);
    others.resize(std::min<std::size_t>(others.size(), 2));
    // The free tile goes last, so it is also the one whose landing opens the hint's lock.
    others.push_back(first);
    return others;
}

void GameWindow::OnClickRefresh() {
    if (PlayerData::RefreshCount.Value() <= 0) {
        UIManager::Instance().ShowWindow("ShopWindow", WindowParameter(PropType::Refresh));
        AnalysisController::TraceEvent("Itemnone_shuffle", "");
        return;
    }
    PlayerData::RefreshCount.SetValue(PlayerData::RefreshCount.Value() - 1);
    RefreshPropCount();
    // Tiles in the bar are not in m_Cells and keep their faces.
    RandomAllCellIds();
    for (Cell* cell : m_Cells) {
        // The shades belong to the old state; each layer gets fresh ones when it lands in
        // BlockMoveIn.
        cell->SetShadeVisible(false);
        cell->Rtf()->SetParent(m_Blocks[cell->BlockId()]->Rtf());
    }
    BlockMoveIn();
    if (GuideData::IsGuidingRefresh) guidePart->GuideRefreshEnded();
    AnalysisController::TraceEvent("Item_shuffle", "");
}

void GameWindow::OnClickPause() {
    AnalysisController::TraceEvent("click_pause", "");
    Pause();
    UIManager::Instance().ShowWindow("PauseWindow");
}

// ---- Timers --------------------------------------------------------------------------------------------

void GameWindow::RefreshStarSlider() {
    if (starSlider) starSlider->SetValue(starTime);
    // The cut to a whole number drops part stars, and more than 225 still shows three. Only the
    // upper end is limited here.
    startCount = std::min(static_cast<int>(starTime * StarsPerSecond), 3);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < startCount);
}

void GameWindow::RefreshBox() {
    const double elapsed =
        std::chrono::duration<double>(DateTime::Now() - PlayerData::LastWatchBoxVideo.Value()).count();
    // Left time is the interval less the time since the last video: with an interval of 600, 200
    // seconds ago leaves 400. At exactly the interval the box is still closed.
    if (elapsed > watchBoxVideoInterval) {
        leftWatchBoxVideoTime = 0;
        if (aniBox) aniBox->SetTrigger("enable");
        if (gaBoxVideoIcon) gaBoxVideoIcon->SetActive(true);
        if (gaBoxTime) gaBoxTime->SetActive(false);
    } else {
        leftWatchBoxVideoTime = static_cast<float>(watchBoxVideoInterval - elapsed);
        if (aniBox) aniBox->SetTrigger("disable");
        if (gaBoxVideoIcon) gaBoxVideoIcon->SetActive(false);
        if (gaBoxTime) gaBoxTime->SetActive(true);
        if (txtBoxTime) txtBoxTime->SetText(Extensions::ToShortTimeString(leftWatchBoxVideoTime));
    }
}

void GameWindow::Update() {
    if (isStarCountDown) {
        starTime -= engine::Time::FixedDeltaTime();
        RefreshStarSlider();
    }
    if (leftWatchBoxVideoTime > 0) {
        // Unscaled time keeps the box's wait running even when game time is stopped.
        leftWatchBoxVideoTime -= engine::Time::UnscaledDeltaTime();
        // The box opens by the clock rather than by this sum of frames; if the two differ,
        // RefreshBox sets the rest of the wait again.
        if (leftWatchBoxVideoTime <= 0) RefreshBox();
        if (txtBoxTime)
            txtBoxTime->SetText(Extensions::ToShortTimeString(std::max(0.0f, leftWatchBoxVideoTime)));
    }
}

void GameWindow::OnClickBox() {
    // The box does not react during its wait. After the video window, RefreshBox reads the last
    // watch time again and starts a new wait if it has changed.
    if (leftWatchBoxVideoTime > 0) return;
    AnalysisController::TraceEvent("click_chest1", "");
    UIManager::Instance().ShowWindow("VideoRewardWindow", [this](const WindowParameter&) { RefreshBox(); });
}

void GameWindow::OnClickPot() {
    AnalysisController::TraceEvent("click_chest2", "");
    UIManager::Instance().ShowWindow("PotWindow");
}

void GameWindow::OnClickPaypel() {
    if (GuideData::IsGuidingPaypel) guidePart->GuidePaypelEnded();
    UIManager::Instance().ShowWindow("WalletWindow", WindowParameter(std::int32_t(0)));
}
