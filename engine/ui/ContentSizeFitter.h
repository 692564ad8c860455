#pragma once
// Sizes its node, axis by axis, to the minimum or preferred size of the node's layout elements (a
// text), whenever the layout rebuild runs for it.

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    // Stored in templates by name.
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontalFit; }
    void SetHorizontalFit(FitMode value);
    FitMode VerticalFit() const { return verticalFit; }
    void SetVerticalFit(FitMode value);

    // Resizes the node now; the layout step calls it for marked nodes.
    void SetLayout();

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

void to_json(nlohmann::json& j, ContentSizeFitter::FitMode mode);
void from_json(const nlohmann::json& j, ContentSizeFitter::FitMode& mode);

}  // namespace engine
