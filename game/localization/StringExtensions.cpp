/*
 * Does arithmetic on whole, non-negative numbers held as decimal text, so that no integer type
 * limits their size; it also shortens such numbers with unit letters and tests for e-mail
 * addresses. The public number methods check their input with IsNumberText and pass it to the
 * digit helpers, which check nothing themselves. The helpers rely on text without sign or leading
 * zeros and return the same form, so arithmetic results can be fed into further calls. Arithmetic
 * reports bad input as an error result, whereas comparisons log it and give false.
 */
#include "game/localization/StringExtensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/debug/Dbg.h"

namespace {

// Accepts "0" and "105" but not "", "007", "-5" or "1.5". Refusing leading zeros gives each number
// a single spelling, which lets Compare go by length and the callers test for zero with == "0".
bool IsNumberText(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

engine::Error NotANumber(std::string_view operation, std::string_view text) {
    return engine::Error{std::string(operation) + ": \"" + std::string(text) + "\" is not a number text"};
}

// Below zero, zero or above zero as a is less than, equal to or greater than b.
int Compare(std::string_view a, std::string_view b) {
    // Without leading zeros the longer text is the larger number, so "9" is less than "10". At
    // equal length the order of the characters is the numeric order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return (c > 0) - (c < 0);
}

void StripLeadingZeros(std::string& digits) {
    std::size_t first = digits.find_first_not_of('0');
    // A text of zeros only keeps its last one: "000" loses two characters and leaves "0".
    digits.erase(0, first == std::string::npos ? digits.size() - 1 : first);
}

// Positions past the front read as 0, so the loops can treat the shorter number as padded with
// zeros.
int DigitFromEnd(std::string_view digits, std::size_t i) {
    return i < digits.size() ? digits[digits.size() - 1 - i] - '0' : 0;
}

std::string AddDigits(std::string_view a, std::string_view b) {
    std::string sum;
    int carry = 0;
    // The carry keeps the loop going past the longer number: "95" + "7" collects 2, 0 and 1, which
    // reversed is "102".
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int d = DigitFromEnd(a, i) + DigitFromEnd(b, i) + carry;
        sum.push_back(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    std::ranges::reverse(sum);
    return sum;
}

// a must not be less than b.
std::string SubDigits(std::string_view a, std::string_view b) {
    std::string difference(a);
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // "1000" - "1" borrows through three places and gives "0999", which is then stripped to
        // "999". If a were less than b, the last borrow would be lost.
        int d = DigitFromEnd(a, i) - DigitFromEnd(b, i) - borrow;
        borrow = d < 0;
        difference[a.size() - 1 - i] = static_cast<char>('0' + (d < 0 ? d + 10 : d));
    }
    StripLeadingZeros(difference);
    return difference;
}

std::string MulDigits(std::string_view a, std::string_view b) {
    if (a == "0" || b == "0") return "0";
    // Place values from the least significant; each holds at most 81 per digit pair until the carry.
    std::vector<std::uint64_t> places(a.size() + b.size(), 0);
    // For "12" × "34" the places are 8, 10, 3 and 0. The carry pass below turns them into 8, 0, 4
    // and 0, which reversed and stripped is "408".
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            places[i + j] += static_cast<std::uint64_t>(DigitFromEnd(a, i) * DigitFromEnd(b, j));
    std::string product;
    std::uint64_t carry = 0;
    for (std::uint64_t place : places) {
        place += carry;
        product.push_back(static_cast<char>('0' + place % 10));
        carry = place / 10;
    }
    std::ranges::reverse(product);
    StripLeadingZeros(product);
    return product;
}

// Long division, one quotient digit per digit of a; b must not be "0".
std::string DivDigits(std::string_view a, std::string_view b) {
    std::string quotient;
    std::string remainder = "0";
    for (char digit : a) {
        // A zero remainder is replaced instead of extended, since a text such as "05" would have a
        // leading zero and Compare would take it as longer than "7".
        if (remainder == "0")
            remainder.assign(1, digit);
        else
            remainder.push_back(digit);
        char q = '0';
        // The remainder was less than b before the digit was appended, so at most nine
        // subtractions follow and q stays a digit. "1234" / "12" collects "0102", which is
        // stripped to "102".
        while (Compare(remainder, b) >= 0) {
            remainder = SubDigits(remainder, b);
            ++q;
        }
        quotient.push_back(q);
    }
    StripLeadingZeros(quotient);
    return quotient;
}

// Stops at the first text that is not a number, so only that one is logged even if both are bad.
std::optional<int> CheckedCompare(std::string_view operation, std::string_view a, std::string_view b) {
    for (std::string_view text : {a, b}) {
        if (IsNumberText(text)) continue;
        Dbg::LogError(NotANumber(operation, text).message);
        return std::nullopt;
    }
    return Compare(a, b);
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsLocalChar(char c) {
    return IsAsciiAlnum(c) || c == '_' || c == '.' || c == '-';
}

bool IsLabelChar(char c) {
    return IsAsciiAlnum(c) || c == '-';
}

// Whether the text from `start` begins with one or more labels each ended by a dot, followed by at least
// two letters or digits.
bool StartsWithDomain(std::string_view text, std::size_t start) {
    std::size_t labelLength = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            if (labelLength == 0) return false;
            // In "b.c.de" the first dot is followed by "c.", which is not two letters or digits,
            // so the scan goes on with "c" as the next label and succeeds at the second dot.
            if (i + 2 < text.size() && IsAsciiAlnum(text[i + 1]) && IsAsciiAlnum(text[i + 2])) return true;
            labelLength = 0;
        } else if (IsLabelChar(c)) {
            ++labelLength;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace

const std::array<std::string, 681> StringExtensions::units = [] {
    std::array<std::string, 681> table{"", "K", "M", "G", "T"};
    std::size_t i = 5;
    // The pairs AA to ZZ fill the table from index 5 to its end: 5 + 26 × 26 = 681.
    for (char first = 'A'; first <= 'Z'; ++first)
        for (char second = 'A'; second <= 'Z'; ++second) table[i++] = {first, second};
    return table;
}();

// The address pattern, unanchored, is ([a-zA-Z0-9_.-])+@(([a-zA-Z0-9-])+\.)+([a-zA-Z0-9]{2,5})+. It is
// matched by hand because the standard library's regular expressions recurse per character and can
// exhaust the stack on a long text.
bool StringExtensions::IsEmail(std::string_view email) {
    // One valid character before the "@" is enough, because an unanchored match may start there.
    // If the domain after one "@" fails, the next "@" is tried.
    for (std::size_t at = email.find('@'); at != std::string_view::npos; at = email.find('@', at + 1))
        if (at > 0 && IsLocalChar(email[at - 1]) && StartsWithDomain(email, at + 1)) return true;
    return false;
}

engine::Result<std::string> StringExtensions::ToUnitString(std::string_view str) {
    if (!IsNumberText(str)) return NotANumber("ToUnitString", str);
    std::size_t n = str.size();
    // The number of digit groups, rounded up, less one, and held to the last unit. If unitInterval
    // is 3, "1234567" has three groups, so step is 2 and the result is "1.23M"; the remaining
    // digits are cut off, not rounded.
    std::size_t step = std::min((n + unitInterval - 1) / unitInterval - 1, units.size() - 1);
    if (step == 0) return std::string(str);
    // At least one digit stands before the point. For numbers too long for the table, step stops
    // at the last unit and this leading part grows instead.
    std::size_t lead = n - unitInterval * step;
    return std::string(str.substr(0, lead)) + "." + std::string(str.substr(lead, 2)) + units[step];
}

engine::Result<std::string> StringExtensions::Add(std::string_view param1, std::string_view param2) {
    if (!IsNumberText(param1)) return NotANumber("Add", param1);
    if (!IsNumberText(param2)) return NotANumber("Add", param2);
    return AddDigits(param1, param2);
}

engine::Result<std::string> StringExtensions::Sub(std::string_view param1, std::string_view param2) {
    if (!IsNumberText(param1)) return NotANumber("Sub", param1);
    if (!IsNumberText(param2)) return NotANumber("Sub", param2);
    // Balances never go below nothing: a larger subtrahend gives zero.
    if (Compare(param1, param2) <= 0) return std::string("0");
    // The first number is the larger one here, as SubDigits requires.
    return SubDigits(param1, param2);
}

engine::Result<std::string> StringExtensions::Mul(std::string_view param1, std::string_view param2) {
    if (!IsNumberText(param1)) return NotANumber("Mul", param1);
    if (!IsNumberText(param2)) return NotANumber("Mul", param2);
    return MulDigits(param1, param2);
}

engine::Result<std::string> StringExtensions::Mul(std::string_view param1, float param2) {
    if (!IsNumberText(param1)) return NotANumber("Mul", param1);
    // The product is taken in single precision, so that 0.7 counts as 7000 ten-thousandths, not 6999.
    float scaled = param2 * 10000.0f;
    if (param2 < 0 || !std::isfinite(scaled))
        return engine::Error{"Mul: the factor " + std::to_string(param2) + " is negative or not finite"};
    // The largest finite float has 39 digits before the point, so the buffer is long enough.
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, std::trunc(static_cast<double>(scaled)),
                             std::chars_format::fixed, 0)
                   .ptr;
    std::string factor(buffer, end);
    if (factor == "0" || param1 == "0") return std::string("0");
    // The factor is now a whole count of ten-thousandths: "5" × 0.7 gives 5 × 7000 = 35000, and
    // the division below cuts it to "3".
    std::string product = MulDigits(param1, factor);
    // A product above zero but below one is raised to one: "3" × 0.1 gives 3000 ten-thousandths
    // and so "1". A positive factor under one ten-thousandth was already cut to zero above and
    // gives "0".
    if (Compare(product, "10000") < 0) return std::string("1");
    return DivDigits(product, "10000");
}

engine::Result<std::string> StringExtensions::Div(std::string_view param1, std::string_view param2,
                                                  std::string_view minValue) {
    if (!IsNumberText(param1)) return NotANumber("Div", param1);
    if (!IsNumberText(param2)) return NotANumber("Div", param2);
    if (!IsNumberText(minValue)) return NotANumber("Div", minValue);
    if (param2 == "0") return engine::Error{"Div: " + std::string(param1) + " / 0"};
    // A quotient below one gives minValue, also when the dividend is "0". From one upwards
    // minValue plays no part and the fraction is dropped: "7" / "2" is "3".
    if (Compare(param1, param2) < 0) return std::string(minValue);
    return DivDigits(param1, param2);
}

// False also stands for input that is not a number. Greater and LessOrEqual are then both false,
// so neither can be replaced by the negation of the other; the same holds for Less and
// GreaterOrEqual.
bool StringExtensions::Greater(std::string_view param1, std::string_view param2) {
    auto c = CheckedCompare("Greater", param1, param2);
    return c && *c > 0;
}

bool StringExtensions::Less(std::string_view param1, std::string_view param2) {
    auto c = CheckedCompare("Less", param1, param2);
    return c && *c < 0;
}

bool StringExtensions::GreaterOrEqual(std::string_view param1, std::string_view param2) {
    auto c = CheckedCompare("GreaterOrEqual", param1, param2);
    return c && *c >= 0;
}

bool StringExtensions::LessOrEqual(std::string_view param1, std::string_view param2) {
    auto c = CheckedCompare("LessOrEqual", param1, param2);
    return c && *c <= 0;
}
