// The inline markup of texts (<size=N>, <color=...>): byte 0 gives the base size and whether markup is
// read, the rest is the text; every character of the text must come out with a size the layout can use.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/text/TextMarkup.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(TextMarkupFuzz) {
    const FuzzInput input(data, size);
    const std::size_t choice = input.Choice(256);
    const int baseSize = static_cast<int>(choice >> 1);
    const bool richText = (choice & 1) != 0;
    const std::vector<engine::StyledChar> chars =
        engine::TextMarkup::Parse(input.AfterChoice(), baseSize, richText);
    if (chars.size() > input.AfterChoice().size()) std::abort();
    for (const engine::StyledChar& styled : chars)
        if (styled.size < 0 || styled.size > engine::TextMarkup::MaxSize) std::abort();
    return 0;
}
