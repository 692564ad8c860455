/*
 * Runs a component's own field declaration through a writing FieldVisitor and turns the references
 * that come out into a map from field name to target. RecordingCodec puts each target in `met` and
 * leaves a small marker in the JSON; Collect then finds the markers by name and looks the targets
 * up in the same codec, so the codec has to live until the last Collect.
 */
#include "engine/scene/FieldReferences.h"

#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Writes each reference as {"$ref": its index into the list of what was met}, which no other field's
// value can look like, to be read back by field name.
class RecordingCodec : public ReferenceCodec {
public:
    nlohmann::json Encode(const Node* node, const Component* component) override {
        if (!node) return nullptr;
        met.push_back({const_cast<Node*>(node), const_cast<Component*>(component)});
        return {{RefKey, met.size() - 1}};
    }
    void Defer(const nlohmann::json&, std::string, Assign) override {}

    static constexpr const char* RefKey = "$ref";
    std::vector<FieldReferences::Target> met;
};

// A marker {"$ref": 1} at element 2 of btnStars becomes out["btnStars[2]"] = met[1]. Nulls and
// plain values match neither branch and add no entry.
void Collect(const nlohmann::json& value, const std::string& name, const RecordingCodec& codec,
             std::map<std::string, FieldReferences::Target>& out) {
    if (value.is_object() && value.size() == 1 && value.contains(RecordingCodec::RefKey)) {
        out[name] = codec.met[value[RecordingCodec::RefKey].get<std::size_t>()];
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            Collect(value[i], name + "[" + std::to_string(i) + "]", codec, out);
    }
}

}  // namespace

std::map<std::string, FieldReferences::Target> FieldReferences::Of(Component& component) {
    RecordingCodec codec;
    nlohmann::json written = nlohmann::json::object();
    FieldVisitor visitor(written, codec);
    component.Fields(visitor);
    std::map<std::string, Target> references;
    for (const auto& [name, value] : written.items()) Collect(value, name, codec, references);
    return references;
}

}  // namespace engine
