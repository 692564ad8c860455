#include "game/net/UTF8String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UTF8StringTest, ValueOfEscapesUnitsFrom0x1000Up) {
    // The limit lies between U+0FFF, which stays as it is, and U+1000. The emoji is U+1F600,
    // beyond 16 bits, so it becomes two surrogate escapes, D83D and DE00.
    const std::pair<std::string, std::string> cases[] = {
        {"plain ASCII", "plain ASCII"}, {"Привет é", "Привет é"},
        {"\u0FFF", "\u0FFF"},           {"\u1000", "\\u1000"},
        {"中文", "\\u4E2D\\u6587"},     {"a中b", "a\\u4E2Db"},
        {"😀", "\\uD83D\\uDE00"},        {"\uFFFF", "\\uFFFF"},
        {"back\\slash", "back\\slash"}, {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(UTF8String::ValueOf(text).Content(), escaped) << text;
}

TEST(UTF8StringTest, ToStringDecodesEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"\\u4E2D\\u6587", "中文"},
        {"\\U4e2d", "中"},
        {"\\u0041\\u00e9", "Aé"},
        {"\\uD83D\\uDE00!", "😀!"},
        {"lone \\uD83D", "lone \xEF\xBF\xBD"},
        {"\\\"quoted\\\"", "\"quoted\""},
        {"a\\/b", "a/b"},
        {"\\n\\r\\t", "\n\r\t"},
        {"x\\0y", std::string("x\0y", 3)},
        {"\\q", "q"},
        {"\\u12", "u12"},
        {"\\u12G4", "u12G4"},
        {"end\\", "end\\"},
        // The backslash before a backslash goes, and the second one is read again as the start of an escape.
        {"\\\\n", "\n"},
        {"\\\\\\\\", "\\"},
        {"\\\\u0041", "A"},
        {"Привет 中", "Привет 中"},
        {"", ""},
    };
    for (const auto& [content, text] : cases) EXPECT_EQ(UTF8String(content).ToString(), text) << content;
}

TEST(UTF8StringTest, EscapedTextReadsBack) {
    for (const std::string text : {"你好，世界", "Привет, мир", "😀🎉🀄", "ü ß 한국어 العربية ⚙", "plain"}) {
        const UTF8String escaped = UTF8String::ValueOf(text);
        EXPECT_EQ(escaped.ToString(), text);
        // These are UTF-8 lead bytes of characters from U+1000 up: U+1000 itself starts with E1,
        // while U+0FFF starts with E0 and may stay.
        EXPECT_EQ(escaped.Content().find_first_of(
                      "\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0"),
                  std::string::npos)
            << "a unit from 0x1000 up was left unescaped in " << escaped.Content();
    }
}

TEST(UTF8StringTest, MalformedUtf8BecomesReplacementCharacters) {
    // C3 lacks its second byte and 80 has no lead byte, so each gives one replacement; the cut-off
    // pair E4 B8 gives two, one per byte.
    const std::string broken = std::string("a") + '\xC3' + "b" + '\x80' + "c" + '\xE4' + '\xB8';
    EXPECT_EQ(UTF8String::ValueOf(broken).Content(), "a\\uFFFDb\\uFFFDc\\uFFFD\\uFFFD");
}

}  // namespace
