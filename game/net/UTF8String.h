#pragma once
// A text with "\u" escapes: ValueOf writes the UTF-16 units from 0x1000 up as "\uXXXX" so that the text
// survives an ASCII-only channel, and ToString reads such escapes back.

#include <string>
#include <string_view>
#include <utility>

class UTF8String {
public:
    UTF8String() = default;
    // Holds the text as it stands, escapes undecoded.
    explicit UTF8String(std::string content) : m_strContent(std::move(content)) {}

    // Every UTF-16 unit of content from 0x1000 up becomes "\u" and its four upper-case hexadecimal
    // digits; everything else is kept. An emoji, two units, becomes two escapes.
    static UTF8String ValueOf(std::string_view content);

    // The held text with its escapes decoded: "\uXXXX" (or "\UXXXX") gives that UTF-16 unit; a backslash
    // before '"', '/' or another backslash is dropped and the character after it is read afresh (so "\\n"
    // gives a line feed); a backslash before any other character gives that character, with n, r, t and 0
    // giving line feed, carriage return, tab and the zero character. A trailing backslash is kept. Units
    // that do not pair into a character (a lone surrogate) come out as U+FFFD.
    std::string ToString() const;

    const std::string& Content() const { return m_strContent; }

private:
    std::string m_strContent;
};
