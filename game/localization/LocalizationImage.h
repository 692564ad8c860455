#pragma once
// Shows the picture listed for the current language on the image of its node, at the picture's own size.

#include <string>
#include <vector>

#include "game/localization/LanguageSprite.h"
#include "game/localization/LocalizationComponent.h"

class LocalizationImage : public LocalizationComponent {
public:
    // The first entry of the current language gives the sprite, else defaultSprite.
    void Refresh() override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    // "atlas:frame".
    std::string defaultSprite;
    std::vector<LanguageSprite> languageSprites;
};
