#pragma once
// Frame timing as the game reads it: frame time (capped, scaled), unscaled frame time, the fixed
// step, time scale, frame count and real time since start. The main loop drives it from its clock.

namespace engine {

class Clock;

class Time {
public:
    // The game-time length of this frame: the real length capped at MaximumDeltaTime, times TimeScale.
    static float DeltaTime();
    // The real length of this frame, uncapped, so that countdowns against the server clock stay true
    // after the app has slept in the background.
    static float UnscaledDeltaTime();
    // The fixed step is 1/60 s: with the frame rate fixed at 60 a per-frame drain by the fixed step
    // runs at one second per real second.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int FrameCount();
    // Sums of DeltaTime and UnscaledDeltaTime since start.
    static double GameTime();
    static double UnscaledTime();
    // Read live from the clock, not frozen at the frame start.
    static double RealtimeSinceStartup();

    // Driven by the main loop: Start at the loop's birth, BeginFrame once at the top of every frame.
    static void Start(const Clock& clock);
    // The clock is going: time stands at its last reading instead of being read from it.
    static void Stop(const Clock& clock);
    static void BeginFrame();
};

}  // namespace engine
