#pragma once
// Template files (a node tree in JSON, see NodeTree) and Instantiate, which copies a tree into a scene.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Node;

class Template {
public:
    // A tree outside any scene, to be copied with Instantiate. Errors name the file and JSON path.
    static Result<std::unique_ptr<Node>> Load(const std::filesystem::path& file);
    static Result<std::unique_ptr<Node>> Parse(std::string_view text, std::string_view sourceName);
};

// A deep copy of `original` put last under `parent`. References inside the copy point into the copy;
// references to outside objects are kept. The copy's components wake once their fields are set.
Node* Instantiate(const Node& original, Node* parent, bool worldPositionStays = false);

}  // namespace engine
