/*
 * Builds a label's text from a table key, an insert value, a prefix and a suffix. The setters
 * store one field and call Refresh, which composes the whole text anew, so several changes in a
 * row rebuild the label several times.
 */
#include "game/localization/LocalizationText.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"

ENGINE_COMPONENT(LocalizationText);

void LocalizationText::Key(std::string value) {
    Change(key, std::move(value));
}

void LocalizationText::Prefix(std::string value) {
    Change(prefix, std::move(value));
}

void LocalizationText::Suffix(std::string value) {
    Change(suffix, std::move(value));
}

void LocalizationText::InsertText(std::string value) {
    Change(insertText, std::move(value));
}

void LocalizationText::SetKey(std::string value) {
    key = std::move(value);
    Refresh();
}

void LocalizationText::Change(std::string& field, std::string value) {
    if (value == field) return;
    field = std::move(value);
    Refresh();
}

void LocalizationText::Refresh() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    // The value goes through two patterns: with insertRich "[{0}]" and insertText "5", a table
    // text "Buy {0}" becomes "Buy [5]".
    std::string insertValue = insertRich.empty() ? insertText : Format(insertRich, insertText);
    text->SetLanguage(LanguageTag(LanguageData::CurLanguage()));
    text->SetText(prefix + Format(LanguageData::GetLocalization(key), insertValue) + suffix);
}

void LocalizationText::Fields(engine::FieldVisitor& visitor) {
    LocalizationComponent::Fields(visitor);
    visitor.Field("key", key);
    visitor.Field("prefix", prefix);
    visitor.Field("suffix", suffix);
    visitor.Field("insertRich", insertRich);
    visitor.Field("insertText", insertText);
}

std::string LocalizationText::Format(std::string_view pattern, std::string_view value) {
    std::string formatted;
    formatted.reserve(pattern.size() + value.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::string_view rest = pattern.substr(i);
        // The inserted value is not scanned again, so braces inside it stay as they are.
        if (rest.starts_with("{0}")) {
            formatted += value;
            // Together with the loop's own step this passes the three characters of "{0}".
            i += 2;
        } else if (rest.starts_with("{{") || rest.starts_with("}}")) {
            // "{{0}}" thus comes out as a literal "{0}", while a lone brace takes the last branch
            // and is copied.
            formatted += pattern[i];
            ++i;
        } else {
            formatted += pattern[i];
        }
    }
    return formatted;
}
