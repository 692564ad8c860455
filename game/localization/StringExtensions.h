#pragma once
// Arithmetic on non-negative integers of any length written as decimal digit texts, their abbreviation
// with unit suffixes ("1.23K", "4.56AA"), and an e-mail check.
//
// A number text has digits only, most significant first, with no sign, separator or leading zero; zero
// is "0". An operation given anything else fails with an error naming the text.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

class StringExtensions {
public:
    // Digits per unit step.
    static constexpr int unitInterval = 3;
    // By step: "" (none), "K", "M", "G", "T", then every two-letter text from "AA" to "ZZ" in order.
    static const std::array<std::string, 681> units;

    StringExtensions() = delete;

    // Whether the text contains an e-mail address anywhere: local characters, "@", dot-ended labels
    // and a last label of at least two letters or digits.
    static bool IsEmail(std::string_view email);

    // Up to three digits unchanged; otherwise the leading digits, ".", the next two and the unit of the
    // step: "1234" gives "1.23K", a 16-digit number "1.00AA". Beyond the last unit the lead grows.
    static engine::Result<std::string> ToUnitString(std::string_view str);

    static engine::Result<std::string> Add(std::string_view param1, std::string_view param2);
    // Zero when param2 is the larger or equal: there are no negative number texts.
    static engine::Result<std::string> Sub(std::string_view param1, std::string_view param2);
    static engine::Result<std::string> Mul(std::string_view param1, std::string_view param2);
    // The factor counts in whole ten-thousandths, truncated (0.7 is 7000 of them), and the product is
    // truncated too, but never below "1" when neither the number nor the counted factor is zero. Fails
    // for a negative factor and for one whose ten-thousandths are beyond the range of a float.
    static engine::Result<std::string> Mul(std::string_view param1, float param2);
    // The truncated quotient, or `minValue` when param1 is less than param2. Fails for a zero divisor.
    static engine::Result<std::string> Div(std::string_view param1, std::string_view param2,
                                           std::string_view minValue);

    // A malformed operand logs an error and compares false.
    static bool Greater(std::string_view param1, std::string_view param2);
    static bool Less(std::string_view param1, std::string_view param2);
    static bool GreaterOrEqual(std::string_view param1, std::string_view param2);
    static bool LessOrEqual(std::string_view param1, std::string_view param2);
};
