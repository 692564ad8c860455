/*
 * Keeps the tiles of one layer twice: a map finds them by key, and a list of keys remembers the
 * order in which they were added, which the map cannot give. AddCell, RemoveCell and Clear change
 * both together, and Cells relies on that. The tiles are borrowed pointers, so removing or
 * clearing drops them from the layer without touching the tiles themselves.
 */
#include "game/board/Block.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/board/Cell.h"
#include "game/localization/Extensions.h"
#include "game/ui/UIManager.h"

ENGINE_COMPONENT(Block);

void Block::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("rtf", rtf);
}

std::vector<Cell*> Block::Cells() const {
    std::vector<Cell*> list;
    list.reserve(order.size());
    for (Vector2Int key : order) list.push_back(cells.at(key));
    return list;
}

void Block::Init(const BlockInfo& info) {
    blockInfo = info;
    GetNode()->SetActive(true);
    // The last sibling is drawn over the earlier ones, so layers have to be initialised from the
    // bottom up.
    rtf->SetAsLastSibling();
    char name[32];
    std::snprintf(name, sizeof name, "Block_%02d", info.id);
    rtf->SetName(name);
}

void Block::AddCell(Vector2Int key, Cell& cell) {
    // A key already held gets the new tile but keeps its old place in the order, so no key is
    // listed twice.
    auto [it, added] = cells.insert_or_assign(key, &cell);
    (void)it;
    if (added) order.push_back(key);
}

void Block::RemoveCell(Vector2Int key) {
    if (cells.erase(key) == 0) return;
    order.erase(std::find(order.begin(), order.end(), key));
}

bool Block::IsCovered(Vector2Int pos) const {
    // Nine keys are looked up: for {4, 4}, those from 3 to 5 in x and in y, the position itself
    // included.
    for (int x = pos.x - 1; x <= pos.x + 1; ++x)
        for (int y = pos.y - 1; y <= pos.y + 1; ++y)
            if (cells.contains({x, y})) return true;
    return false;
}

int Block::GetSiblingIndex(Vector2Int key) const {
    auto it = cells.find(key);
    if (it == cells.end()) return static_cast<int>(cells.size());
    const CellInfo& info = it->second->Info();
    int index = 0;
    for (const auto& [otherKey, other] : cells)
        if (otherKey != key && other->Info().CompareTo(info) < 0) ++index;
    return index;
}

void Block::RandomCellIds(std::optional<int> seed) {
    std::vector<Cell*> list = Cells();
    std::vector<int> ids;
    ids.reserve(list.size());
    for (Cell* cell : list) ids.push_back(cell->Id());
    // The faces are only permuted, so the number of copies of each stays the same and sets of
    // three can still be made.
    Extensions::Shuffle(ids, seed);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->ResetId(ids[i]);
}

void Block::MoveIn(float delayTime, float duration, std::function<void(Block&)> onMoveEnd) {
    const Vector2Int canvas = UIManager::Instance().Resolution();
    engine::Vector3 start;
    switch (blockInfo.direction) {
        case 0: start = {0, float(canvas.y), 0}; break;
        case 1: start = {0, -float(canvas.y), 0}; break;
        case 2: start = {-float(canvas.x), 0, 0}; break;
        case 3: start = {float(canvas.x), 0, 0}; break;
        default: break;
    }
    engine::Node& node = *rtf;
    node.SetLocalPosition(start);
    // A layer that does not fly still waits the delay and the duration before onMoveEnd is called.
    engine::MakeSequence(node)
        .AppendInterval(delayTime)
        .Append(engine::DOLocalMove(node, {0, 0, 0}, duration).SetEase(engine::Ease::Linear))
        .AppendCallback([this, onMoveEnd = std::move(onMoveEnd)] {
            if (onMoveEnd) onMoveEnd(*this);
        });
}

void Block::Clear() {
    cells.clear();
    order.clear();
    blockInfo = {};
}
