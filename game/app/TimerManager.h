#pragma once
// The game's general timer service: timers that fire after a delay, a number of times or without end, at
// most once a frame, on the UTC time that the engine's clock moves on.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "game/app/TimerTask.h"
#include "game/data/DateTime.h"
#include "game/resources/SingletonManager.h"

class TimerManager : public SingletonManager<TimerManager> {
public:
    // The timer first fires `delayTime` seconds from now, checked from the next frame on; a repeatCount of
    // 0 or less fires without end. Gives the timer's number.
    std::int32_t AddTimer(float delayTime, std::function<void()> action, std::int32_t repeatCount);
    std::int32_t MakeTimerID();
    bool HasTimerTask(std::int32_t timerId) const;
    // The running timer goes at the next frame; one added this frame, or already going, is left alone.
    void RemoveTimerTask(std::int32_t timerId);

    // The current UTC time as this service reads it.
    DateTime UtcNow() const;

protected:
    void Init() override;
    void Update() override;

private:
    std::int32_t timerID = 0;
    std::vector<TimerTask> inactiveTimerTasks;
    std::map<std::int32_t, TimerTask> activeTimerTaskDic;
    std::vector<std::int32_t> shouldRemoveTimerIdList;
    // The system's UTC time when the engine's clock read 0: from then on time is the engine's, which tests
    // step and the player cannot set.
    DateTime utcOrigin;
};
