#pragma once
// Looks at the texts of a shown window as the last frame drew them: each visible text must have drawn
// pixels within the frame it sits on (the nearest picture under it, a button, a ribbon or the panel; the
// screen when there is none), uncut by a mask and on screen, with a glyph in the fonts for every character,
// and in the player's language.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "tools/gallery/TranslationCheck.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class WindowInspector {
public:
    // Ink may reach this many screen pixels past its frame: antialiasing, not a fault anyone sees.
    static constexpr float Tolerance = 2;

    WindowInspector(const TranslationCheck& translation, engine::Vector2 screenSize);

    // One line per fault, each naming the text by its path below the window; `canvasRoot` is the root of
    // the canvas that draws the window.
    std::vector<std::string> Inspect(const engine::Node& canvasRoot, const engine::Node& window) const;
    // How many visible texts the last Inspect looked at.
    int TextsSeen() const { return textsSeen; }
    // What the last Inspect found ugly but not wrong: a word too wide for its label, which the layout
    // breaks between two of its letters.
    const std::vector<std::string>& Notes() const { return notes; }

private:
    struct Backing {
        engine::Rect rect;
        std::string name;
    };
    struct Walk {
        const engine::Node* window = nullptr;
        std::vector<std::string>* faults = nullptr;
    };

    void Visit(const Walk& walk, const engine::Node& node, const engine::Affine2D& parentToScreen,
               float alpha, std::optional<engine::Rect> clip, std::vector<Backing> backings) const;
    void Check(const Walk& walk, const engine::Text& text, const engine::Affine2D& toScreen, float alpha,
               const std::optional<engine::Rect>& clip, const Backing& backing) const;

    const TranslationCheck& translation;
    engine::Rect screen;
    mutable int textsSeen = 0;
    mutable std::vector<std::string> notes;
};
