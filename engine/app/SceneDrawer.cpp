#include "engine/app/SceneDrawer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Guarded.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/CanvasRenderer.h"

namespace engine {
namespace {

// A texture keeps its pointer when its pixels change (a text drawn anew), so its version is compared too.
void TextureVersions(const DrawList& list, std::vector<std::uint64_t>& versions) {
    versions.clear();
    for (const DrawCommand& command : list.Commands())
        versions.push_back(command.texture ? command.texture->Version() : 0);
}

// The smallest rectangle around what it is given.
class Bounds {
public:
    void Add(Vector2 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        empty = false;
    }
    void Add(const Bounds& other) {
        if (other.empty) return;
        Add(other.low);
        Add(other.high);
    }
    // Cut to `clip`; empty when they do not meet.
    void Clip(const Rect& clip) {
        low = {std::max(low.x, clip.x), std::max(low.y, clip.y)};
        high = {std::min(high.x, clip.x + clip.width), std::min(high.y, clip.y + clip.height)};
        if (low.x >= high.x || low.y >= high.y) empty = true;
    }
    bool Empty() const { return empty; }
    Rect Area() const { return {low.x, low.y, high.x - low.x, high.y - low.y}; }

private:
    Vector2 low;
    Vector2 high;
    bool empty = true;
};

}  // namespace

namespace {

// Adds the triangles of `command` whose vertices differ from their counterparts in `old`, which lie
// `vertexShift` vertices earlier, or every triangle when `all` is set; false when the two commands are
// not drawn alike in their triangles' layout.
bool AddChangedTriangles(const DrawList& now, const DrawCommand& command, const DrawList& before,
                         const DrawCommand& old, std::int64_t vertexShift, bool all, Bounds& changed) {
    if (command.texture != old.texture || command.clip != old.clip || command.indexCount != old.indexCount)
        return false;
    const auto& indices = now.Indices();
    const auto& oldIndices = before.Indices();
    const auto& vertices = now.Vertices();
    const auto& oldVertices = before.Vertices();
    for (std::uint32_t k = 0; k + 2 < command.indexCount; k += 3) {
        bool same = !all;
        Bounds triangle;
        for (std::uint32_t corner = 0; corner < 3; ++corner) {
            const std::uint32_t v = indices[command.firstIndex + k + corner];
            const std::uint32_t w = oldIndices[old.firstIndex + k + corner];
            if (std::int64_t(v) - std::int64_t(w) != vertexShift) return false;
            same = same && vertices[v] == oldVertices[w];
            triangle.Add(vertices[v].position);
            triangle.Add(oldVertices[w].position);
        }
        if (same) continue;
        if (command.clip) triangle.Clip(*command.clip);
        changed.Add(triangle);
    }
    return true;
}

// Every triangle of `command`, where it lies on screen.
void AddAllTriangles(const DrawList& list, const DrawCommand& command, Bounds& changed) {
    Bounds all;
    for (std::uint32_t k = 0; k < command.indexCount; ++k)
        all.Add(list.Vertices()[list.Indices()[command.firstIndex + k]].position);
    if (command.clip) all.Clip(*command.clip);
    changed.Add(all);
}

}  // namespace

SceneDrawer::Change SceneDrawer::Compare(const std::vector<std::uint64_t>& versions) const {
    const auto& commands = list.Commands();
    const auto& oldCommands = drawn.Commands();
    // The lists agree from the front up to where something appeared, went or changed its texture, and
    // again from the back, with what follows shifted; what lies between is redrawn wherever it was or is.
    std::size_t front = 0;
    while (front < commands.size() && front < oldCommands.size() &&
           commands[front].firstIndex == oldCommands[front].firstIndex &&
           commands[front].texture == oldCommands[front].texture &&
           commands[front].clip == oldCommands[front].clip &&
           commands[front].indexCount == oldCommands[front].indexCount)
        ++front;
    std::size_t back = 0;
    while (back < commands.size() - front && back < oldCommands.size() - front &&
           commands[commands.size() - 1 - back].texture ==
               oldCommands[oldCommands.size() - 1 - back].texture &&
           commands[commands.size() - 1 - back].clip == oldCommands[oldCommands.size() - 1 - back].clip &&
           commands[commands.size() - 1 - back].indexCount ==
               oldCommands[oldCommands.size() - 1 - back].indexCount)
        ++back;

    Bounds changed;
    const std::int64_t shift = std::int64_t(list.Vertices().size()) - std::int64_t(drawn.Vertices().size());
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const bool inFront = c < front, inBack = c >= commands.size() - back;
        if (!inFront && !inBack) {
            AddAllTriangles(list, commands[c], changed);
            continue;
        }
        const std::size_t o = inFront ? c : c - commands.size() + oldCommands.size();
        const bool repainted = versions[c] != drawnVersions[o];
        if (!AddChangedTriangles(list, commands[c], drawn, oldCommands[o], inFront ? 0 : shift, repainted,
                                 changed))
            return {Change::Kind::Whole, {}};
    }
    for (std::size_t o = front; o < oldCommands.size() - back; ++o)
        AddAllTriangles(drawn, oldCommands[o], changed);
    if (changed.Empty()) return {Change::Kind::None, {}};
    return {Change::Kind::Area, changed.Area()};
}

bool SceneDrawer::Draw(Scene& scene, RenderDevice& device) {
    list.Clear();
    CanvasRenderer::Build(scene, list);
    std::vector<std::uint64_t> versions;
    TextureVersions(list, versions);
    // Textures kept at another scale draw every picture anew.
    const bool comparable = shown && overlays.empty() && list.TextureScale() == drawn.TextureScale();
    const Change change = comparable ? Compare(versions) : Change{Change::Kind::Whole, {}};
    if (change.kind == Change::Kind::None) return false;
    if (change.kind == Change::Kind::Area)
        device.BeginPartialFrame(Color::Black(), change.area);
    else
        device.BeginFrame(Color::Black());
    device.Submit(list);
    for (auto& overlay : overlays) Guarded([&] { overlay(device); }, [] { return "An overlay"; });
    device.EndFrame();
    std::swap(list, drawn);
    drawnVersions = std::move(versions);
    shown = true;
    return true;
}

}  // namespace engine
