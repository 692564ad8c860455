#pragma once
// The boot object of the game's scene: runs the start-up sequence once (build record, install version,
// platform bridge, frame rate, log level, click sound, loading window, music, server time), saves the
// player record when the app goes to the background or quits, and asks the server time again on return.

#include "engine/coro/Task.h"
#include "engine/scene/Component.h"
#include "game/app/BuildInfo.h"
#include "game/debug/Dbg.h"

namespace engine {
class MainLoop;
}

class GameEntry : public engine::Component {
public:
    // The build record of the package; empty texts and 0 until the start-up sequence has read it.
    static inline ::BuildInfo BuildInfo;

    // The loop whose frame rate the sequence sets, and the log level it leaves in force: the shipped game
    // logs errors only, a developer may ask for more. Set before the first frame.
    void Configure(engine::MainLoop& loop, Dbg::DEBUGLEVEL level);

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void RequestUnixTime();

    static constexpr int TargetFrameRate = 60;

private:
    engine::Task StartUp();
    engine::Task Resume();

    engine::MainLoop* loop = nullptr;
    Dbg::DEBUGLEVEL logLevel = Dbg::DEBUGLEVEL::ERROR;
};
