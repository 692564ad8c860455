/*
 * Ties Refresh to the language event from enabling to disabling; the stored listener number is
 * what removes the subscription.
 */
#include "game/localization/LocalizationComponent.h"

#include "game/localization/LanguageData.h"

void LocalizationComponent::OnEnable() {
    listener = LanguageData::OnLanguageChanged().Add([this] { Refresh(); });
    // Catches up with language changes missed while disabled.
    Refresh();
}

void LocalizationComponent::OnDisable() {
    LanguageData::OnLanguageChanged().Remove(listener);
    listener = 0;
}
