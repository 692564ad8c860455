#pragma once
// One picture of many frames: a title, then a grid of the frames at half size, each under a strip with its
// name, the strip red where the frame has faults, so that a person sees the whole language at a glance.

#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

class ContactSheet {
public:
    static constexpr int Columns = 5;
    static constexpr int Gap = 16;
    static constexpr int LabelHeight = 44;
    static constexpr int TitleHeight = 72;

    explicit ContactSheet(std::string title_) : title(std::move(title_)) {}

    void Add(std::string name, const engine::Bitmap& frame, bool faulty);
    // The grid as a picture; cells take the size of the largest frame halved.
    engine::Bitmap Compose() const;

private:
    struct Cell {
        std::string name;
        engine::Bitmap frame;
        bool faulty = false;
    };

    std::string title;
    std::vector<Cell> cells;
};
