// One frame's update of a scene of 1,000 nodes with 300 running tweens and 100 coroutines waiting,
// the load the board puts on the loop while tiles fly.

#include <benchmark/benchmark.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void Update() override {
        angle += Time::DeltaTime() * 90;
        GetNode()->SetLocalEulerAngles({0, 0, angle});
    }
};

class Waiter : public Component {
protected:
    void Start() override { StartCoroutine(Wait()); }

    static Task Wait() {
        for (;;) co_await WaitForSeconds{1e9};
    }
};

// Ten panels of a hundred tiles, as a board's layers are laid out.
void BuildScene(Scene& scene, std::vector<Node*>& tiles) {
    Node* root = scene.CreateRoot("Board");
    for (int layer = 0; layer < 10; ++layer) {
        Node* panel = root->AddChild("Layer" + std::to_string(layer));
        for (int i = 0; i < 99; ++i) {
            Node* tile = panel->AddChild("Tile" + std::to_string(i));
            tile->SetLocalPosition({float(i % 10) * 60, float(i / 10) * 60, 0});
            tiles.push_back(tile);
        }
    }
}

void BM_Frame(benchmark::State& state) {
    HeadlessRunner runner;
    std::vector<Node*> tiles;
    BuildScene(runner.GetScene(), tiles);
    for (int i = 0; i < 100; ++i) tiles[i]->AddComponent<Waiter>();
    for (int i = 100; i < 200; ++i) tiles[i]->AddComponent<Spinner>();
    runner.Step();
    // Long enough that none of them ends while measured; ping-pong restarts would measure allocation.
    for (int i = 0; i < 300; ++i) {
        Node& tile = *tiles[200 + i];
        Vector3 p = tile.LocalPosition();
        DOLocalMove(tile, {p.x, p.y + 500, 0}, 1e6f).SetEase(Ease::OutQuad);
    }
    for (auto _ : state) runner.Step();
    state.counters["nodes"] = double(tiles.size() + 11);
    state.counters["coroutines"] = double(runner.GetScene().Coroutines().RunningCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
