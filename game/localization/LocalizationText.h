#pragma once
// Shows the current language's text of a language-table key on the label of its node, with an inserted
// value in place of "{0}", between a prefix and a suffix.

#include <string>
#include <string_view>

#include "game/localization/LocalizationComponent.h"

class LocalizationText : public LocalizationComponent {
public:
    // Each setter ignores a value equal to the current one; any other is kept and the label refreshed.
    const std::string& Key() const { return key; }
    void Key(std::string value);
    const std::string& Prefix() const { return prefix; }
    void Prefix(std::string value);
    const std::string& Suffix() const { return suffix; }
    void Suffix(std::string value);
    const std::string& InsertText() const { return insertText; }
    void InsertText(std::string value);
    // Keeps the key and refreshes the label even when the key is the same, as the texts may have changed.
    void SetKey(std::string value);

    // The label, when the node has one, reads prefix + text of the key (with the insert value for "{0}") +
    // suffix. The insert value is insertText, or insertRich with insertText for its "{0}" (a colour markup
    // around the value, say) when insertRich is set.
    void Refresh() override;
    void Fields(engine::FieldVisitor& visitor) override;

    // `pattern` with `value` for every "{0}"; "{{" and "}}" stand for single braces.
    static std::string Format(std::string_view pattern, std::string_view value);

private:
    void Change(std::string& field, std::string value);

    std::string key;
    std::string prefix;
    std::string suffix;
    std::string insertRich;
    std::string insertText;
};
