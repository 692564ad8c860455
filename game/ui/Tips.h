#pragma once
// One toast text on the tip template: shows its text over a background that fits it, then removes itself
// after its life time.

#include <string>

#include "engine/core/Ref.h"
#include "engine/coro/Task.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationText.h"
#include "game/resources/OptimizedComponent.h"

class Tips : public OptimizedComponent {
public:
    void Fields(engine::FieldVisitor& v) override;

    // Shows `str` (as a key of the language table when the tip has a localized text), fits the background at
    // once and destroys this tip's node `destroyTime` seconds later.
    void Show(const std::string& str);

    float DestroyTime() const { return destroyTime; }

private:
    // The label keeps the template's width as the widest a line may be and narrows to a shorter text; the
    // background keeps round it the margins the template gives it.
    void FitBackground(engine::Text& label);
    engine::Task DestroyLater();

    float destroyTime = 2.0f;
    engine::Ref<engine::Text> text;
    // When set, the tip's text is a key and this component shows that key's text on its label.
    engine::Ref<LocalizationText> localizationText;
    engine::Ref<engine::Node> rtfSizeFitter;
};
