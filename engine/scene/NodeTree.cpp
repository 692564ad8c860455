/*
 * Turns a node tree into JSON and builds a tree back from it. Write records properties, components
 * and children, while the codec encodes references as index paths below sourceRoot or as slots in
 * `externals`. Build works in two passes: BuildNode creates the nodes and queues the references,
 * then ResolveAll looks them up once the whole tree exists. External slots mean something only to
 * the codec that filled them, so a copy must be built with the codec that wrote it. Problems are
 * gathered in one list, and a single entry there makes Build fail.
 */
#include "engine/scene/NodeTree.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// BuildNode reports a key that is not in this list, so a property added to Write must be added
// here too, or written trees would no longer build.
const std::set<std::string, std::less<>> nodeKeys = {
    "name",      "active", "tag",   "anchorMin", "anchorMax",  "pivot",   "anchoredPosition",
    "sizeDelta", "z",      "scale", "rotation",  "components", "children"};

// Reads one optional node property; a wrong type becomes an error that names the key.
template <class T, class Set>
void ReadProperty(const nlohmann::json& j, const char* key, const std::string& at,
                  std::vector<std::string>& errors, Set set) {
    auto it = j.find(key);
    // An absent key is no error: the node keeps the default it was constructed with.
    if (it == j.end()) return;
    try {
        set(it->get<T>());
    } catch (const std::exception& e) {
        errors.push_back(at + "/" + key + ": " + e.what());
    }
}

// A child's or component's position as a reference writes it; -1 for anything else, a number beyond an
// int included (no node has that many), so that a hostile index is a missing node, not a thrown read.
int ReferenceIndex(const nlohmann::json& index) {
    // 2147483647 is the largest index let through; 2147483648 gives -1, which GetChild and the
    // component range check both turn down.
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (index.is_number_unsigned())
        return index.get<std::uint64_t>() <= most ? static_cast<int>(index.get<std::uint64_t>()) : -1;
    // A tree written in memory holds its indices as signed numbers.
    if (index.is_number_integer())
        return index.get<std::int64_t>() >= 0 && static_cast<std::uint64_t>(index.get<std::int64_t>()) <= most
                   ? static_cast<int>(index.get<std::int64_t>())
                   : -1;
    return -1;
}

int ComponentIndex(const Node& node, const Component* component) {
    auto& list = node.Components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == component) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The relative path serves only to tell whether the node lies under sourceRoot; its text is not
// written. A result such as {"node": [0, 2], "index": 1} means the first child's third child, and
// the second component on it. With no sourceRoot, every reference that is not null becomes
// external.
nlohmann::json NodeTree::Codec::Encode(const Node* node, const Component* component) {
    if (!node) return nullptr;
    std::optional<std::string> path;
    if (sourceRoot) path = node->RelativePath(sourceRoot);
    if (!path) {
        // Outside the copied tree: the copy points at the same object, as a copy should.
        externals.emplace_back(component ? static_cast<Object*>(const_cast<Component*>(component))
                                         : static_cast<Object*>(const_cast<Node*>(node)));
        // The number is the slot just filled. An object referenced twice takes two slots.
        return {{"external", externals.size() - 1}};
    }
    // Sibling names need not be unique; an index path is exact.
    nlohmann::json indices = nlohmann::json::array();
    // Indices are gathered from the node upwards but read from the root downwards, hence the
    // second, reversed pass. For sourceRoot itself the list stays empty, which ResolveAll reads as
    // the root.
    std::vector<int> reversed;
    for (const Node* n = node; n != sourceRoot; n = n->Parent()) reversed.push_back(n->GetSiblingIndex());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) indices.push_back(*it);
    nlohmann::json encoded = {{"node", indices}};
    if (component) encoded["index"] = ComponentIndex(*node, component);
    return encoded;
}

// A reference may point at a node that is built later, so it can only be queued here. The `assign`
// made by FieldVisitor captures the field by reference, so the component holding it must stay at
// its address until ResolveAll has run; handing its node to a parent moves only the owning
// pointer.
void NodeTree::Codec::Defer(const nlohmann::json& encoded, std::string jsonPath, Assign assign) {
    pending.push_back({encoded, std::move(jsonPath), std::move(assign)});
}

// One bad reference does not stop the others. The result tells whether this call added errors, not
// whether the list is empty.
bool NodeTree::Codec::ResolveAll(Node& root, std::vector<std::string>& errors) {
    auto findNode = [&root](const nlohmann::json& where) -> Node* {
        if (where.is_string()) return root.Find(where.get<std::string>());
        if (!where.is_array()) return nullptr;
        Node* n = &root;
        // A step to a missing child gives null, and the next round or the final return passes it
        // on. An empty array leaves n at the root.
        for (auto& index : where) {
            if (!n) return nullptr;
            n = n->GetChild(ReferenceIndex(index));
        }
        return n;
    };
    std::size_t before = errors.size();
    for (auto& p : pending) {
        Node* node = nullptr;
        Object* object = nullptr;
        const nlohmann::json& e = p.encoded;
        if (e.is_object() && e.contains("external")) {
            auto k = e["external"];
            // Only a copy being made has outside objects; in a template's text the form is a mistake.
            if (!k.is_number_unsigned() || k.get<std::size_t>() >= externals.size()) {
                errors.push_back(p.jsonPath + ": " + e.dump() + " names no outside object");
                continue;
            }
            // The slot may hold a node or a component; in the second case the node is taken from
            // the component, since `assign` is given both.
            object = externals[k.get<std::size_t>()].Get();
            node = dynamic_cast<Node*>(object);
            if (auto* c = dynamic_cast<Component*>(object)) node = c->GetNode();
            if (!object) continue;  // the outside object is gone: the copy's reference stays empty
        } else if (e.is_object() && e.contains("node")) {
            node = findNode(e["node"]);
            if (node && e.contains("index")) {
                const auto& index = e["index"];
                // With an index out of range `object` stays null, and the `assign` from
                // FieldVisitor then looks for a component of the field's type on the node.
                int i = ReferenceIndex(index);
                if (i >= 0 && i < static_cast<int>(node->Components().size()))
                    object = node->Components()[i].get();
            }
        } else {
            // The short form, a bare name path such as "Panel/Close" or a bare index array. It
            // names no component, so a component field gets the first one of its type on that
            // node.
            node = findNode(e);
        }
        if (!node) {
            errors.push_back(p.jsonPath + ": no node at " + e.dump());
            continue;
        }
        std::string error;
        if (!p.assign(node, object, error))
            errors.push_back(p.jsonPath + ": " + error + " (" + e.dump() + ")");
    }
    // The callbacks point into the tree just built, so they must not remain for a later Build.
    pending.clear();
    return errors.size() == before;
}

// Calls itself for the children, so their array order carries the sibling order that the index
// paths in references count by.
nlohmann::json NodeTree::Write(const Node& root) {
    nlohmann::json j;
    j["name"] = root.Name();
    j["active"] = root.ActiveSelf();
    if (!root.Tag().empty()) j["tag"] = root.Tag();
    j["anchorMin"] = root.AnchorMin();
    j["anchorMax"] = root.AnchorMax();
    j["pivot"] = root.Pivot();
    j["anchoredPosition"] = root.AnchoredPosition();
    j["sizeDelta"] = root.SizeDelta();
    j["z"] = root.LocalPosition().z;
    j["scale"] = root.LocalScale();
    j["rotation"] = root.LocalEulerAngles();
    nlohmann::json& components = j["components"] = nlohmann::json::array();
    for (auto& c : root.Components()) {
        if (!c->Type()) continue;  // a type nobody registered cannot be made again
        nlohmann::json& entry = components.emplace_back(nlohmann::json::object());
        entry["type"] = c->Type()->Name();
        entry["enabled"] = c->Enabled();
        // The component's fields go into the same object as "type" and "enabled", not into one of
        // their own.
        FieldVisitor visitor(entry, codec);
        c->Fields(visitor);
    }
    nlohmann::json& children = j["children"] = nlohmann::json::array();
    for (int i = 0; i < root.ChildCount(); ++i) children.push_back(Write(*root.GetChild(i)));
    return j;
}

// Returns null only when `j` is not an object; other problems are added to `errors` and reading
// goes on. `at` is the place in the JSON, such as "/children/0/components/1", and is empty for the
// root. The nodes belong to no scene, so no Awake or OnEnable is sent by AddComponent here.
std::unique_ptr<Node> NodeTree::BuildNode(const nlohmann::json& j, const std::string& at,
                                          std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back((at.empty() ? "/" : at) + ": expected a node object");
        return nullptr;
    }
    for (auto& [key, value] : j.items())
        if (!nodeKeys.contains(key)) errors.push_back(at + "/" + key + ": unknown node key");

    auto node = std::make_unique<Node>();
    Node* n = node.get();
    ReadProperty<std::string>(j, "name", at, errors, [n](std::string v) { n->SetName(std::move(v)); });
    ReadProperty<std::string>(j, "tag", at, errors, [n](std::string v) { n->SetTag(std::move(v)); });
    ReadProperty<bool>(j, "active", at, errors, [n](bool v) { n->SetActive(v); });
    ReadProperty<Vector2>(j, "anchorMin", at, errors, [n](Vector2 v) { n->SetAnchorMin(v); });
    ReadProperty<Vector2>(j, "anchorMax", at, errors, [n](Vector2 v) { n->SetAnchorMax(v); });
    ReadProperty<Vector2>(j, "pivot", at, errors, [n](Vector2 v) { n->SetPivot(v); });
    ReadProperty<Vector2>(j, "anchoredPosition", at, errors, [n](Vector2 v) { n->SetAnchoredPosition(v); });
    ReadProperty<Vector2>(j, "sizeDelta", at, errors, [n](Vector2 v) { n->SetSizeDelta(v); });
    ReadProperty<float>(j, "z", at, errors, [n](float z) {
        // There is no setter for z alone. Writing x and y back as read makes their difference
        // zero, so anchoredPosition keeps its value.
        Vector3 p = n->LocalPosition();
        n->SetLocalPosition({p.x, p.y, z});
    });
    ReadProperty<Vector3>(j, "scale", at, errors, [n](Vector3 v) { n->SetLocalScale(v); });
    ReadProperty<Vector3>(j, "rotation", at, errors, [n](Vector3 v) { n->SetLocalEulerAngles(v); });

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) errors.push_back(at + "/components: expected an array");
        // The array test is repeated in the condition because a value of the wrong kind is
        // reported above without leaving the function.
        for (std::size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const nlohmann::json& entry = (*it)[i];
            std::string where = at + "/components/" + std::to_string(i);
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                errors.push_back(where + ": expected an object with a \"type\" text");
                continue;
            }
            std::string typeName = entry["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) {
                errors.push_back(where + "/type: unknown component type \"" + typeName + "\"");
                continue;
            }
            // The component joins the node before its fields are read, so queued references point
            // into its final place.
            Component* c = n->AddComponent(type->Create());
            if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                if (enabled->is_boolean())
                    c->SetEnabled(enabled->get<bool>());
                else
                    errors.push_back(where + "/enabled: expected true or false");
            }
            FieldVisitor visitor(entry, where, codec);
            c->Fields(visitor);
            errors.insert(errors.end(), visitor.Errors().begin(), visitor.Errors().end());
            for (auto& [key, value] : entry.items()) {
                // Seen is complete only after Fields has run, so this check has to follow it. It
                // catches misspelt field names, which would otherwise leave defaults in place
                // unnoticed.
                bool declared =
                    key == "type" || key == "enabled" ||
                    std::find(visitor.Seen().begin(), visitor.Seen().end(), key) != visitor.Seen().end();
                if (!declared)
                    errors.push_back(where + "/" + key + ": " + typeName + " has no field of that name");
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) errors.push_back(at + "/children: expected an array");
        // Children are adopted in array order and AdoptChild appends, so array positions become
        // the sibling indices used by references.
        for (std::size_t i = 0; it->is_array() && i < it->size(); ++i)
            if (auto child = BuildNode((*it)[i], at + "/children/" + std::to_string(i), errors))
                node->AdoptChild(std::move(child));
    }
    return node;
}

Result<std::unique_ptr<Node>> NodeTree::Build(const nlohmann::json& tree) {
    std::vector<std::string> errors;
    auto root = BuildNode(tree, "", errors);
    // Runs even when BuildNode has reported errors, so that broken references are counted as well.
    // A null root has queued nothing.
    if (root) codec.ResolveAll(*root, errors);
    if (!errors.empty()) {
        std::string message = errors.front();
        // With three errors the message is the first one followed by " (and 2 more)".
        if (errors.size() > 1) message += " (and " + std::to_string(errors.size() - 1) + " more)";
        // The partly built tree is destroyed with `root` on this return, so a caller gets a whole
        // tree or none.
        return Error{message};
    }
    return root;
}

}  // namespace engine
