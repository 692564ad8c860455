#pragma once
// The settings changes that the file refused for the moment (another program holds its lock, it is read-only,
// the disk is full), written in their order on a thread of its own with a connection of its own, retried
// until they land, so that no frame waits for the file.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/storage/SettingsChange.h"

namespace engine {

class SqliteRetryWriter {
public:
    explicit SqliteRetryWriter(std::filesystem::path file);
    // Keeps trying what is still waiting until `drainDeadline` has passed, then logs what is lost.
    ~SqliteRetryWriter();
    SqliteRetryWriter(const SqliteRetryWriter&) = delete;
    SqliteRetryWriter& operator=(const SqliteRetryWriter&) = delete;

    // Changes must reach the file in the order they were made, so once one waits, every later one waits
    // behind it.
    bool Waiting() const;
    void Push(SettingsChange change);

    static constexpr std::chrono::milliseconds drainDeadline{2000};

private:
    void Run();

    std::filesystem::path file;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<SettingsChange> waiting;
    bool stopping = false;
    std::size_t attempts = 0;
    std::thread thread;
};

}  // namespace engine
