#pragma once
// A progress bar on standard error for the long-running commands: drawn only when asked to, which the
// commands do when standard error is a terminal or on --progress, so that build and CI logs stay clean.
// Any thread may advance it.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

class ProgressBar {
public:
    ProgressBar(std::string label, std::int64_t total, bool shown);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Advance(std::int64_t steps = 1);
    // Draws the full bar and ends its line; the destructor does it too.
    void Finish();

    static bool StderrIsTerminal();

private:
    void Draw(bool last);

    std::string label;
    std::int64_t total;
    bool shown;
    bool finished = false;
    std::int64_t done = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDrawn{};
    std::mutex mutex;
};
