#pragma once
// The debug console's memory page: the C heap's reserved, allocated and free bytes and the process's
// resident and virtual size, with buttons that drop unused cached resources and trim the heap.

#include <cstdint>

class CheatMemoryInfo {
public:
    struct Figures {
        std::uint64_t reserved = 0;
        std::uint64_t allocated = 0;
        std::uint64_t free = 0;
        std::uint64_t resident = 0;
        std::uint64_t virtualSize = 0;
    };

    CheatMemoryInfo() = delete;

    static Figures Measure();
    // Bytes as whole millions, the way the page shows them.
    static std::uint64_t Megabytes(std::uint64_t bytes) { return bytes / 1'000'000; }

    // The page, between a frame's NewFrame and Render.
    static void Draw();
};
