#pragma once
// Gives the label of its node the colour listed for the current language.

#include <vector>

#include "engine/math/Color.h"
#include "game/localization/LanguageColor.h"
#include "game/localization/LocalizationComponent.h"

class LocalizationTextColor : public LocalizationComponent {
public:
    // The first entry of the current language gives the colour, else defaultColor.
    void Refresh() override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Color defaultColor = engine::Color::White();
    std::vector<LanguageColor> languageColors;
};
