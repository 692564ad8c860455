#include "engine/app/SceneDrawer.h"

#include <algorithm>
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

SceneDrawer::Change SceneDrawer::Compare(const std::vector<std::uint64_t>& versions) const {
    // Another shape of list (something appeared, went or changed its texture) is drawn whole: finding
    // what moved where would cost more than drawing it.
    if (list.Commands().size() != drawn.Commands().size() ||
        list.Vertices().size() != drawn.Vertices().size() || list.Indices() != drawn.Indices())
        return {Change::Kind::Whole, {}};
    const auto& now = list.Vertices();
    const auto& before = drawn.Vertices();
    const auto& indices = list.Indices();
    Bounds changed;
    for (std::size_t c = 0; c < list.Commands().size(); ++c) {
        const DrawCommand& command = list.Commands()[c];
        const DrawCommand& old = drawn.Commands()[c];
        if (command.texture != old.texture || command.clip != old.clip ||
            command.firstIndex != old.firstIndex || command.indexCount != old.indexCount)
            return {Change::Kind::Whole, {}};
        const bool repainted = versions[c] != drawnVersions[c];
        const std::uint32_t end = command.firstIndex + command.indexCount;
        for (std::uint32_t i = command.firstIndex; i + 2 < end; i += 3) {
            const std::uint32_t a = indices[i], b = indices[i + 1], d = indices[i + 2];
            if (!repainted && now[a] == before[a] && now[b] == before[b] && now[d] == before[d]) continue;
            Bounds triangle;
            for (std::uint32_t v : {a, b, d}) {
                triangle.Add(now[v].position);
                triangle.Add(before[v].position);
            }
            if (command.clip) triangle.Clip(*command.clip);
            changed.Add(triangle);
        }
    }
    if (changed.Empty()) return {Change::Kind::None, {}};
    return {Change::Kind::Area, changed.Area()};
}

bool SceneDrawer::Draw(Scene& scene, RenderDevice& device) {
    list.Clear();
    CanvasRenderer::Build(scene, list);
    std::vector<std::uint64_t> versions;
    TextureVersions(list, versions);
    const Change change = shown && overlays.empty() ? Compare(versions) : Change{Change::Kind::Whole, {}};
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
