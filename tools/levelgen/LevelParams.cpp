/*
 * Converts level parameters to and from a tab-separated table. Reading goes from the whole text to
 * lines, from a line to fields and from a field to a checked number or a named value; the first
 * error ends it, and ReadTable adds the line number. Writing runs the other way through ToLine and
 * Header. The name tables serve both directions, so what is written can be read back.
 */
#include "tools/levelgen/LevelParams.h"

#include <array>
#include <charconv>
#include <sstream>
#include <utility>

namespace {

// These names are the table's own spelling: renaming one makes lines that use the old name
// unreadable. A new enumerator without an entry still compiles, but NameOf writes it as "?", which
// Parse refuses.
constexpr std::array ShapeNames{
    std::pair{LevelParams::Shape::Pyramid, "pyramid"}, std::pair{LevelParams::Shape::Tower, "tower"},
    std::pair{LevelParams::Shape::Rings, "rings"},     std::pair{LevelParams::Shape::Diamond, "diamond"},
    std::pair{LevelParams::Shape::Cross, "cross"},     std::pair{LevelParams::Shape::Stripes, "stripes"},
    std::pair{LevelParams::Shape::Wings, "wings"},     std::pair{LevelParams::Shape::Cards, "cards"},
    std::pair{LevelParams::Shape::Oval, "oval"},       std::pair{LevelParams::Shape::Hourglass, "hourglass"},
    std::pair{LevelParams::Shape::Window, "window"},   std::pair{LevelParams::Shape::Checker, "checker"}};
constexpr std::array GroupNames{std::pair{LevelParams::Groups::None, "none"},
                                std::pair{LevelParams::Groups::Top, "top"},
                                std::pair{LevelParams::Groups::Bottom, "bottom"}};
constexpr std::array FlightNames{
    std::pair{LevelParams::Flight::LeftRight, "leftright"},
    std::pair{LevelParams::Flight::TopBottom, "topbottom"}, std::pair{LevelParams::Flight::Around, "around"},
    std::pair{LevelParams::Flight::FromTop, "fromtop"}, std::pair{LevelParams::Flight::Mixed, "mixed"}};

template <class Enum, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Enum, const char*>, N>& names, Enum value) {
    for (const auto& [entry, name] : names)
        if (entry == value) return name;
    return "?";
}

// The match is exact, including case; the column name serves the error message alone.
template <class Enum, std::size_t N>
engine::Result<Enum> Parse(const std::array<std::pair<Enum, const char*>, N>& names, std::string_view text,
                           std::string_view column) {
    for (const auto& [entry, name] : names)
        if (text == name) return entry;
    return engine::Error{"unknown " + std::string(column) + " \"" + std::string(text) + "\""};
}

// The number type is named by the caller, so the limits convert to it. Both limits are inclusive:
// a height of "9" passes and "10" is refused.
template <class Number>
engine::Result<Number> ParseNumber(std::string_view text, std::string_view column, Number min, Number max) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check makes the whole field count, so "12x" fails instead of reading as 12; an empty
    // field fails too.
    if (error != std::errc{} || end != text.data() + text.size())
        return engine::Error{std::string(column) + " \"" + std::string(text) + "\" is not a number"};
    if (value < min || value > max)
        return engine::Error{std::string(column) + " " + std::to_string(value) + " is not within " +
                             std::to_string(min) + " to " + std::to_string(max)};
    return value;
}

// Empty fields are kept, so a missing value can't move later columns to the left. A line with n
// tabs gives n + 1 fields, and an empty line gives one. The views point into the caller's text,
// which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Must agree with Header, ToLine and the field indices in FromLine; a new column touches all four.
constexpr std::size_t ColumnCount = 11;

}  // namespace

std::string_view LevelParams::Name(Shape shape) {
    return NameOf(ShapeNames, shape);
}
std::string_view LevelParams::Name(Groups groups) {
    return NameOf(GroupNames, groups);
}
std::string_view LevelParams::Name(Flight flight) {
    return NameOf(FlightNames, flight);
}

std::string LevelParams::Header() {
    return "level\tseed\tshape\tlayers\twidth\theight\tfaces\tgroups\tpiles\tflight\tdensity";
}

// The order of the fields is that of Header, and the line carries no newline; WriteTable adds it.
std::string LevelParams::ToLine() const {
    std::ostringstream line;
    line << level << '\t' << seed << '\t' << Name(shape) << '\t' << layers << '\t' << width << '\t' << height
         << '\t' << faces << '\t' << Name(groups) << '\t' << piles << '\t' << Name(flight) << '\t' << density;
    return line.str();
}

// Ranges are checked here field by field. Whether the values work together, such as piles with a
// narrow width, is not looked at.
engine::Result<LevelParams> LevelParams::FromLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> fields = SplitTabs(line);
    // This has to precede the indexing below, which reads fields 0 to 10 without further checks.
    if (fields.size() != ColumnCount)
        return engine::Error{std::to_string(fields.size()) + " columns, not " + std::to_string(ColumnCount)};
    LevelParams params;
    std::string error;
    // Keeps the first error and ignores what follows, so the message names the leftmost bad
    // column. It is generic because the fields parse to different types.
    auto take = [&error](auto parsed, auto& target) {
        if (!error.empty()) return;
        if (!parsed)
            error = parsed.ErrorMessage();
        else
            target = parsed.Value();
    };
    take(ParseNumber<int>(fields[0], "level", 1, 99999), params.level);
    take(ParseNumber<std::uint32_t>(fields[1], "seed", 0, 0xffffffffu), params.seed);
    take(Parse(ShapeNames, fields[2], "shape"), params.shape);
    take(ParseNumber<int>(fields[3], "layers", 1, 16), params.layers);
    take(ParseNumber<int>(fields[4], "width", 1, 8), params.width);
    take(ParseNumber<int>(fields[5], "height", 1, 9), params.height);
    take(ParseNumber<int>(fields[6], "faces", 1, 20), params.faces);
    take(Parse(GroupNames, fields[7], "groups"), params.groups);
    take(ParseNumber<int>(fields[8], "piles", 0, 12), params.piles);
    take(Parse(FlightNames, fields[9], "flight"), params.flight);
    take(ParseNumber<int>(fields[10], "density", LevelParams::MinDensity, 100), params.density);
    if (!error.empty()) return engine::Error{error};
    return params;
}

engine::Result<std::vector<LevelParams>> LevelParams::ReadTable(std::string_view text) {
    std::vector<LevelParams> levels;
    bool header = false;
    int lineNumber = 0;
    std::size_t start = 0;
    // A newline at the very end starts no further line, and a last line without one is still read.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped lines were already counted, so the numbers in errors match what an editor shows.
        if (line.empty() || line.front() == '#') continue;
        if (!header) {
            // The header must match character for character, which refuses a table with renamed or
            // reordered columns before any value lands in the wrong field.
            if (line != Header())
                return engine::Error{"line " + std::to_string(lineNumber) + ": not the header"};
            header = true;
            continue;
        }
        engine::Result<LevelParams> params = FromLine(line);
        if (!params)
            return engine::Error{"line " + std::to_string(lineNumber) + ": " + params.ErrorMessage()};
        // Levels must run 1, 2, 3 without gaps or duplicates, so that levels[i] holds level i + 1.
        // After two levels, only level 3 is accepted.
        if (params.Value().level != static_cast<int>(levels.size()) + 1)
            return engine::Error{"line " + std::to_string(lineNumber) + ": level " +
                                 std::to_string(params.Value().level) + " where level " +
                                 std::to_string(levels.size() + 1) + " comes next"};
        levels.push_back(params.Value());
    }
    if (!header) return engine::Error{"no header line"};
    return levels;
}

std::string LevelParams::WriteTable(const std::vector<LevelParams>& levels, std::string_view comment) {
    std::string text;
    std::size_t start = 0;
    // Each line of the comment gets its own "# ", since ReadTable would take an unmarked second
    // line for the header. An empty comment adds nothing.
    while (start < comment.size()) {
        std::size_t end = comment.find('\n', start);
        if (end == std::string_view::npos) end = comment.size();
        text += "# ";
        text += comment.substr(start, end - start);
        text += '\n';
        start = end + 1;
    }
    text += Header() + '\n';
    for (const LevelParams& params : levels) text += params.ToLine() + '\n';
    return text;
}
