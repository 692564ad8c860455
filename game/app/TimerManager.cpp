/*
 * Holds timers in a waiting list, a map of running ones and a list of numbers to remove. AddTimer
 * and RemoveTimerTask touch just the two lists; Update moves both into the map at the start of a
 * frame and then fires what is due, so an action can call either one.
 */
#include "game/app/TimerManager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

ENGINE_COMPONENT(TimerManager);

void TimerManager::Init() {
    SingletonManager<TimerManager>::Init();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Taking off the engine time already run makes origin plus engine time equal the system's UTC
    // time at this moment.
    utcOrigin = (DateTime(1970, 1, 1) + std::chrono::duration_cast<DateTime::Duration>(sinceEpoch))
                    .AddSeconds(-engine::Time::RealtimeSinceStartup());
}

DateTime TimerManager::UtcNow() const {
    return utcOrigin.AddSeconds(engine::Time::RealtimeSinceStartup());
}

std::int32_t TimerManager::AddTimer(float delayTime, std::function<void()> action, std::int32_t repeatCount) {
    TimerTask task;
    task.timerID = MakeTimerID();
    task.delayTime = delayTime;
    task.processTime = UtcNow().AddSeconds(delayTime);
    task.action = std::move(action);
    task.repeatCount = repeatCount;
    inactiveTimerTasks.push_back(std::move(task));
    return inactiveTimerTasks.back().timerID;
}

std::int32_t TimerManager::MakeTimerID() {
    return timerID++;
}

bool TimerManager::HasTimerTask(std::int32_t timerId) const {
    return activeTimerTaskDic.contains(timerId) &&
           std::find(shouldRemoveTimerIdList.begin(), shouldRemoveTimerIdList.end(), timerId) ==
               shouldRemoveTimerIdList.end();
}

void TimerManager::RemoveTimerTask(std::int32_t timerId) {
    if (HasTimerTask(timerId)) shouldRemoveTimerIdList.push_back(timerId);
}

void TimerManager::Update() {
    for (TimerTask& task : inactiveTimerTasks)
        activeTimerTaskDic.insert_or_assign(task.timerID, std::move(task));
    inactiveTimerTasks.clear();
    // A number listed twice does no harm: an action may remove its own timer on the last firing,
    // which lists it again.
    for (std::int32_t id : shouldRemoveTimerIdList) activeTimerTaskDic.erase(id);
    shouldRemoveTimerIdList.clear();
    // Actions may add and remove timers: both wait in the lists above, so the map stays as it is here.
    for (auto& [id, task] : activeTimerTaskDic) {
        if (UtcNow() < task.processTime) continue;
        task.Process();
        // A count of 1 drops to 0 after this firing and ends the timer; one that starts at 0 or
        // below is not touched.
        if (task.repeatCount > 0 && --task.repeatCount == 0) shouldRemoveTimerIdList.push_back(id);
    }
}
