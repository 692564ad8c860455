// A headless software-rendered frame of 300 sprites and 50 texts at 540 x 960, and the same frame's
// layout and draw-list building alone.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/HeadlessBackend.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// A 64 x 64 page of four coloured 32 x 32 tiles, drawn in code so the benchmark needs no files.
std::shared_ptr<const SpriteAtlas> TileAtlas() {
    auto page = std::make_shared<Bitmap>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = page->Pixel(x, y);
            p[0] = x < 32 ? 230 : 60;
            p[1] = y < 32 ? 200 : 90;
            p[2] = (x + y) % 7 == 0 ? 255 : 120;
            p[3] = 255;
        }
    auto atlas = SpriteAtlas::FromBitmap(page, R"({"frames": [
        {"name": "a", "x": 0, "y": 0, "w": 32, "h": 32}, {"name": "b", "x": 32, "y": 0, "w": 32, "h": 32},
        {"name": "c", "x": 0, "y": 32, "w": 32, "h": 32}, {"name": "d", "x": 32, "y": 32, "w": 32, "h": 32}]})",
                                         "bench");
    return atlas.Value();
}

void BuildBoard(Scene& scene) {
    Node* root = scene.CreateRoot("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    auto atlas = TileAtlas();
    const char* frames[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 300; ++i) {
        Node* tile = root->AddChild("Tile");
        tile->SetSizeDelta({96, 96});
        tile->SetAnchoredPosition({float(i % 10) * 100 - 450, float(i / 10 % 15) * 110 - 770});
        tile->SetLocalEulerAngles({0, 0, float(i % 3) * 5});
        tile->AddComponent<Image>()->SetSprite(atlas->Find(frames[i % 4]));
    }
    for (int i = 0; i < 50; ++i) {
        Node* label = root->AddChild("Label");
        label->SetSizeDelta({480, 60});
        label->SetAnchoredPosition({float(i % 2) * 500 - 250, float(i / 2) * 70 - 860});
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(36);
        text->SetText("Level " + std::to_string(i + 1) + " <color=#FFD700>★★★</color>");
    }
}

// Moves the first `count` tiles by a unit, back and forth, so that a frame has something new to draw.
void Nudge(Scene& scene, int count, int iteration) {
    Node* root = scene.GetRoot(0);
    const float step = iteration % 2 == 0 ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i) {
        Node* tile = root->GetChild(i);
        tile->SetAnchoredPosition(tile->AnchoredPosition() + Vector2{step, 0});
    }
}

// Every tile moves (a shuffle, the layers flying in): the whole frame is drawn. With one tile moving (a
// tap) only the rectangle around it is.
void BM_SoftwareFrame(benchmark::State& state) {
    auto backend = HeadlessBackend::Create(540, 960);
    Scene scene;
    BuildBoard(scene);
    LayoutSystem::Run(scene);
    backend.Value()->Draw(scene);  // texts are rasterised once, as a steady frame does not redo them
    int iteration = 0;
    for (auto _ : state) {
        Nudge(scene, int(state.range(0)), iteration++);
        LayoutSystem::Run(scene);
        benchmark::DoNotOptimize(backend.Value()->Draw(scene));
    }
}
BENCHMARK(BM_SoftwareFrame)->Arg(300)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LayoutAndDrawList(benchmark::State& state) {
    auto backend = HeadlessBackend::Create(540, 960);  // sets the screen size the layout reads
    Scene scene;
    BuildBoard(scene);
    DrawList list;
    LayoutSystem::Run(scene);
    CanvasRenderer::Build(scene, list);
    for (auto _ : state) {
        LayoutSystem::Run(scene);
        list.Clear();
        CanvasRenderer::Build(scene, list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["vertices"] = double(list.Vertices().size());
}
BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
