/*
 * Builds node trees from JSON text, and copies a live tree by writing it to JSON and building a
 * new one from that. Failures come back as an Error from Load and Parse, but as a log line and
 * null from Instantiate.
 */
#include "engine/scene/Template.h"

#include <fstream>
#include "engine/json/Json.h"
#include <sstream>

#include "engine/json/JsonRecords.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeTree.h"

namespace engine {

Result<std::unique_ptr<Node>> Template::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

Result<std::unique_ptr<Node>> Template::Parse(std::string_view text, std::string_view sourceName) {
    // The records reader's nesting limit also bounds the recursion that builds the nodes.
    Result<nlohmann::json> j = JsonRecords::Parse(text);
    if (!j) return Error{std::string(sourceName) + ": " + j.ErrorMessage()};
    NodeTree tree;
    auto built = tree.Build(j.Value());
    if (!built) return Error{std::string(sourceName) + ": " + built.ErrorMessage()};
    return std::move(built).Value();
}

Node* Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    if (!parent) {
        Log::Error("Instantiate of " + original.Name() + ": no parent given");
        return nullptr;
    }
    // One NodeTree does both the writing and the building, because its codec holds the references
    // that lead outside the original.
    NodeTree tree(&original);
    auto copy = tree.Build(tree.Write(original));
    if (!copy) {
        Log::Error("Instantiate of " + original.Path() + " failed: " + copy.ErrorMessage());
        return nullptr;
    }
    Node* node = copy.Value().get();
    Vector3 world = original.Position();
    parent->AdoptChild(std::move(copy).Value());
    // Done after adoption, since the parent shifts the copy: with the original at x = 5 and an
    // unrotated, unscaled parent at x = 2, the local x becomes 3.
    if (worldPositionStays) node->SetPosition(world);
    return node;
}

}  // namespace engine
