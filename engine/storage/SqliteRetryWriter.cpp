/*
 * Drains a queue of settings changes into the file from a background thread. Push appends under
 * the mutex and wakes Run, which copies the front change, applies it with the mutex released and
 * pops it only once it has landed. A failed attempt drops the connection and is followed by a
 * pause. The destructor sets the stop flag and joins, so it returns only when the queue is empty
 * or has been given up at the deadline.
 */
#include "engine/storage/SqliteRetryWriter.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Result.h"
#include "engine/log/Log.h"
#include "engine/storage/SqliteConnection.h"

namespace engine {
namespace {

// This thread may wait for the lock; a short wait per attempt keeps a stop from waiting long for it.
constexpr int RetryBusyMilliseconds = 250;
// Outside a stop, failures in a row are followed by pauses of 50, 100, 200, 400, 800 and 1600 ms,
// then 2000 ms each, as 3200 is cut to LongestPause.
constexpr std::chrono::milliseconds FirstPause{50};
constexpr std::chrono::milliseconds LongestPause{2000};
// While stopping, attempts come quickly so that several fit before the deadline.
constexpr std::chrono::milliseconds StoppingPause{100};

}  // namespace

SqliteRetryWriter::SqliteRetryWriter(std::filesystem::path file) : file(std::move(file)) {
    thread = std::thread([this] { Run(); });
}

SqliteRetryWriter::~SqliteRetryWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

bool SqliteRetryWriter::Waiting() const {
    std::lock_guard lock(mutex);
    return !waiting.empty();
}

void SqliteRetryWriter::Push(SettingsChange change) {
    {
        std::lock_guard lock(mutex);
        waiting.push_back(std::move(change));
    }
    wake.notify_all();
}

void SqliteRetryWriter::Run() {
    std::unique_ptr<SqliteConnection> connection;
    std::chrono::milliseconds pause = FirstPause;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping && !deadline) deadline = std::chrono::steady_clock::now() + drainDeadline;
        if (waiting.empty()) return;
        // The change is copied and left in the queue, so Waiting stays true during the write and a
        // newer change cannot overtake it. Only this thread pops, so the front is still the same
        // one when the lock is taken again.
        const SettingsChange change = waiting.front();
        lock.unlock();

        bool landed = false;
        if (!connection) {
            bool damaged = false;
            Result<std::unique_ptr<SqliteConnection>> opened =
                SqliteConnection::Open(file, RetryBusyMilliseconds, damaged);
            if (opened) connection = std::move(opened).Value();
        }
        if (connection) {
            landed = connection->Apply(change).Ok();
            // A connection opened while the file was read-only stays so; the next attempt opens afresh.
            if (!landed) connection.reset();
        }

        lock.lock();
        ++attempts;
        if (landed) {
            waiting.pop_front();
            pause = FirstPause;
            if (waiting.empty()) {
                const std::string message = file.string() +
                                            ": the settings that had to wait are written now, after " +
                                            std::to_string(attempts) + " attempts";
                attempts = 0;
                lock.unlock();
                Log::Info(message);
                lock.lock();
            }
            continue;
        }
        // Checked only after a failure, so changes that keep landing are still written past the
        // deadline.
        if (deadline && std::chrono::steady_clock::now() >= *deadline) {
            const std::string message =
                file.string() + ": " + std::to_string(waiting.size()) +
                " settings changes could not be written before the game closed; they are lost";
            waiting.clear();
            lock.unlock();
            Log::Error(message);
            return;
        }
        wake.wait_for(lock, deadline ? StoppingPause : pause);
        pause = std::min(pause * 2, LongestPause);
    }
}

}  // namespace engine
