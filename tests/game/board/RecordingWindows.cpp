// Registers one recording window type per window name the board opens. The game's own windows of those
// names are registered when the program starts; these replace them once the first board test runs.
#include "tests/game/board/RecordingWindows.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

template <int N>
class Recorder : public RecordingWindow {};

}  // namespace

void RegisterRecordingWindows() {
    [[maybe_unused]] static const bool registered = [] {
        auto& registry = engine::ComponentRegistry::Instance();
        const auto& names = RecordedWindowNames();
        registry.Register<Recorder<0>>(names[0]);
        registry.Register<Recorder<1>>(names[1]);
        registry.Register<Recorder<2>>(names[2]);
        registry.Register<Recorder<3>>(names[3]);
        registry.Register<Recorder<4>>(names[4]);
        registry.Register<Recorder<5>>(names[5]);
        registry.Register<Recorder<6>>(names[6]);
        registry.Register<Recorder<7>>(names[7]);
        return true;
    }();
}
