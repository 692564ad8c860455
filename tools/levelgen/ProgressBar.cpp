/*
 * Counts finished steps under a mutex and repaints a single line on standard error. Advance
 * redraws at most every 100 ms until the total is reached, and Finish, also run by the destructor,
 * ends the line once. Both hold the mutex while calling Draw, which takes no lock itself.
 */
#include "tools/levelgen/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Width = 30;
constexpr auto RedrawEvery = std::chrono::milliseconds(100);

}  // namespace

// A total of at least 1 keeps the division in Draw defined.
ProgressBar::ProgressBar(std::string label_, std::int64_t total_, bool shown_)
    : label(std::move(label_)), total(std::max<std::int64_t>(total_, 1)), shown(shown_) {}

ProgressBar::~ProgressBar() {
    Finish();
}

bool ProgressBar::StderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void ProgressBar::Advance(std::int64_t steps) {
    std::lock_guard lock(mutex);
    done = std::min(total, done + steps);
    if (!shown) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDrawn < RedrawEvery && done < total) return;
    lastDrawn = now;
    Draw(false);
}

void ProgressBar::Finish() {
    std::lock_guard lock(mutex);
    if (finished) return;
    finished = true;
    if (shown) Draw(true);
}

void ProgressBar::Draw(bool last) {
    const double share = double(done) / double(total);
    const int filled = static_cast<int>(share * Width);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Assumes a steady pace: 25 of 100 steps in 10 s leave 30 s.
    const double left = done > 0 ? elapsed * double(total - done) / double(done) : 0;
    std::string bar(filled, '#');
    bar.resize(Width, '.');
    std::fprintf(stderr, "\r%s [%s] %lld/%lld %5.1f s, %5.1f s left  ", label.c_str(), bar.c_str(),
                 static_cast<long long>(done), static_cast<long long>(total), elapsed, left);
    if (last) std::fputc('\n', stderr);
    std::fflush(stderr);
}
