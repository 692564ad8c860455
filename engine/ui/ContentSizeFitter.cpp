/*
 * Resizes a node to what its layout elements ask for, one axis at a time. Changing a fit mode or
 * enabling the component only marks the node with LayoutRebuilder; measuring and resizing happen
 * when SetLayout runs. Fit modes are read from and written to JSON by name.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>
#include "engine/json/Json.h"
#include <stdexcept>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

ENGINE_COMPONENT(ContentSizeFitter);

namespace {

using FitMode = ContentSizeFitter::FitMode;

// Indexed by the enum's value, so the order must match FitMode, and the loop in from_json must
// cover the same number of entries.
constexpr const char* fitModeNames[] = {"Unconstrained", "MinSize", "PreferredSize"};

// The largest size any active layout element on the node asks for; the preferred size is never
// below the minimum.
float Measure(const Node& node, bool horizontal, FitMode mode) {
    // Both start at zero, so a node without active layout elements is measured as 0 on a fitted
    // axis.
    float minimum = 0, preferred = 0;
    for (auto& c : node.Components()) {
        auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element || !c->IsActiveAndEnabled()) continue;
        minimum = std::max(minimum, horizontal ? element->MinWidth() : element->MinHeight());
        preferred = std::max(preferred, horizontal ? element->PreferredWidth() : element->PreferredHeight());
    }
    return mode == FitMode::MinSize ? minimum : std::max(minimum, preferred);
}

}  // namespace

void to_json(nlohmann::json& j, FitMode mode) {
    j = fitModeNames[static_cast<int>(mode)];
}

void from_json(const nlohmann::json& j, FitMode& mode) {
    // A value that is not a string is dumped as JSON text, so that the error below can still show
    // it.
    std::string name = j.is_string() ? j.get<std::string>() : j.dump();
    for (int i = 0; i < 3; ++i)
        if (name == fitModeNames[i]) {
            mode = static_cast<FitMode>(i);
            return;
        }
    throw std::invalid_argument("unknown fit mode " + name + " (Unconstrained, MinSize or PreferredSize)");
}

void ContentSizeFitter::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("horizontalFit", horizontalFit);
    visitor.Field("verticalFit", verticalFit);
}

void ContentSizeFitter::SetHorizontalFit(FitMode value) {
    horizontalFit = value;
    // A component without a node has no layout to mark; OnEnable marks it later.
    if (GetNode()) LayoutRebuilder::MarkLayoutForRebuild(*GetNode());
}

void ContentSizeFitter::SetVerticalFit(FitMode value) {
    verticalFit = value;
    if (GetNode()) LayoutRebuilder::MarkLayoutForRebuild(*GetNode());
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(*GetNode());
}

void ContentSizeFitter::SetLayout() {
    Node* node = GetNode();
    // Width first: the height of wrapped text depends on it.
    if (horizontalFit != FitMode::Unconstrained) {
        Vector2 size = node->GetRect().Size();
        size.x = Measure(*node, true, horizontalFit);
        node->SetSizeWithCurrentAnchors(size);
    }
    if (verticalFit != FitMode::Unconstrained) {
        // The rectangle is read again so that the width set above is carried over.
        Vector2 size = node->GetRect().Size();
        size.y = Measure(*node, false, verticalFit);
        node->SetSizeWithCurrentAnchors(size);
    }
}

}  // namespace engine
