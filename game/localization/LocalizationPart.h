#pragma once
// Shows the parts of a window listed for the current language and hides those of other languages; with
// none listed for it, the default part is shown instead.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/localization/LanguageObject.h"
#include "game/localization/LocalizationComponent.h"

class LocalizationPart : public LocalizationComponent {
public:
    // Every entry of the current language is shown, not only the first; the default part, when set, is
    // shown exactly when no entry is.
    void Refresh() override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Node> defaultObeject;
    std::vector<LanguageObject> languageObjects;
};
