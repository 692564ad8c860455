#include "engine/coro/CoroutineScheduler.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

std::uint64_t passCounter = 0;

std::string Describe(const Component* owner) {
    if (!owner) return "a destroyed component";
    std::string where = owner->TypeName();
    if (owner->GetNode()) where += " on " + owner->GetNode()->Path();
    return where;
}

}  // namespace

CoroutineScheduler::~CoroutineScheduler() = default;

std::uint64_t CoroutineScheduler::CurrentPass() {
    return passCounter;
}

Coroutine CoroutineScheduler::Start(Component& owner, Task task) {
    if (!task.Valid()) return {};
    auto slot = std::make_unique<Slot>();
    slot->id = nextId++;
    slot->owner = Ref<Component>(&owner);
    slot->ownerAddress = &owner;
    slot->task = std::move(task);
    slot->task.GetHandle().promise().wait = &slot->wait;
    slot->wait.leaf = slot->task.GetHandle();
    Slot& s = *slot;
    slots.push_back(std::move(slot));
    Coroutine handle{s.id};
    Resume(s);
    if (passDepth == 0) Compact();
    return handle;
}

void CoroutineScheduler::Resume(Slot& slot) {
    slot.wait.kind = CoroutineWait::Kind::None;
    slot.wait.predicate = nullptr;
    slot.wait.operation.reset();
    slot.running = true;
    slot.wait.leaf.resume();
    slot.running = false;
    if (slot.task.Done()) {
        auto& exception = slot.task.GetHandle().promise().exception;
        if (exception) {
            try {
                std::rethrow_exception(exception);
            } catch (const std::exception& e) {
                Log::Error("Coroutine of " + Describe(slot.owner.Get()) + " failed: " + e.what());
            } catch (...) {
                Log::Error("Coroutine of " + Describe(slot.owner.Get()) +
                           " failed with an unknown exception");
            }
        }
        Finish(slot);
    } else if (slot.stopRequested) {
        Finish(slot);
    }
}

// Destroying a frame runs the destructors of its locals, which may stop or start other sequences (a guard
// that frees input, a window it hides): the slot is done with before the frame goes, and no slot is erased
// while frames are being destroyed, nor while a walk over the slots is under way.
void CoroutineScheduler::Finish(Slot& slot) {
    slot.finished = true;
    slot.wait = CoroutineWait{};
    // Destroying the outermost frame destroys the nested frames it awaits.
    Task frame = std::move(slot.task);
    ++passDepth;
    frame = Task{};
    --passDepth;
}

void CoroutineScheduler::Stop(Coroutine coroutine) {
    StopWhere([&](const Slot& slot) { return slot.id == coroutine.id; });
}

void CoroutineScheduler::StopAll(const Component& owner) {
    StopWhere([&](const Slot& slot) { return slot.ownerAddress == &owner; });
}

void CoroutineScheduler::StopWhere(const std::function<bool(const Slot&)>& chosen) {
    ++passDepth;
    // By index, over the slots there are now: a sequence stopped here may start another, which adds a slot
    // and is not one of those asked to stop.
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *slots[i];
        if (slot.finished || !chosen(slot)) continue;
        if (slot.running)
            slot.stopRequested = true;
        else
            Finish(slot);
    }
    --passDepth;
    if (passDepth == 0) Compact();
}

bool CoroutineScheduler::IsDue(const Slot& slot, bool endOfFrame, std::uint64_t pass) const {
    const CoroutineWait& w = slot.wait;
    using Kind = CoroutineWait::Kind;
    if (endOfFrame) return w.kind == Kind::EndOfFrame && w.pass < pass;
    switch (w.kind) {
        case Kind::NextFrame:
            return Time::FrameCount() > w.frame;
        case Kind::GameTime:
            return w.pass < pass && Time::GameTime() >= w.until;
        case Kind::RealTime:
            return w.pass < pass && Time::RealtimeSinceStartup() >= w.until;
        case Kind::Predicate:
            return w.pass < pass && w.predicate();
        case Kind::Operation:
            return w.operation->IsDone();
        case Kind::EndOfFrame:
        case Kind::None:
            return false;
    }
    return false;
}

void CoroutineScheduler::RunPass(bool endOfFrame) {
    std::uint64_t pass = ++passCounter;
    ++passDepth;
    // Sequences started during the pass sit beyond `count` and wait for the next pass.
    std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *slots[i];
        if (slot.finished) continue;
        if (!slot.owner) {
            Finish(slot);
            continue;
        }
        bool due = false;
        try {
            due = IsDue(slot, endOfFrame, pass);
        } catch (const std::exception& e) {
            Log::Error("Wait condition of " + Describe(slot.owner.Get()) + " failed: " + e.what());
            Finish(slot);
            continue;
        }
        if (due) Resume(slot);
    }
    --passDepth;
    if (passDepth == 0) Compact();
}

void CoroutineScheduler::RunTimedPass() {
    RunPass(false);
}
void CoroutineScheduler::RunEndOfFramePass() {
    RunPass(true);
}

void CoroutineScheduler::Compact() {
    std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return s->finished; });
}

double CoroutineScheduler::SecondsToNextTimedWait() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& slot : slots) {
        if (slot->finished) continue;
        const CoroutineWait& w = slot->wait;
        if (w.kind == CoroutineWait::Kind::RealTime)
            soonest = std::min(soonest, w.until - Time::RealtimeSinceStartup());
        else if (w.kind == CoroutineWait::Kind::GameTime && Time::TimeScale() > 0)
            soonest = std::min(soonest, (w.until - Time::GameTime()) / Time::TimeScale());
    }
    return std::max(0.0, soonest);
}

std::size_t CoroutineScheduler::RunningCount() const {
    return std::count_if(slots.begin(), slots.end(), [](const auto& s) { return !s->finished; });
}

}  // namespace engine
