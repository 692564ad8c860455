#pragma once
// A packaged text resource (build record, level file, data table) as read from the package, unchanged.

#include <string>

struct TextAsset {
    std::string Text;
};
