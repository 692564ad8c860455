#pragma once
// The JSON library as every part of the project includes it. A number read into a numeric field must fit
// that field: the library's own conversion wraps an integer that does not fit and leaves a float that does
// not fit undefined, so a hostile file could pass a bounds check with a value that later reads as another.
// Here such a read throws the library's out_of_range error (406), whose text names the value's place in
// the document (the engine builds with JSON_DIAGNOSTICS). A fraction read into an integer field still
// drops its fraction, and true or false still read as 1 or 0.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace nlohmann {

template <class Number>
struct adl_serializer<Number,
                      std::enable_if_t<std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>>> {
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, Number& value) {
        if (j.is_number_unsigned()) {
            value = Checked(j, j.template get_ref<const typename BasicJsonType::number_unsigned_t&>());
        } else if (j.is_number_integer()) {
            value = Checked(j, j.template get_ref<const typename BasicJsonType::number_integer_t&>());
        } else if (j.is_number_float()) {
            value = Checked(j, j.template get_ref<const typename BasicJsonType::number_float_t&>());
        } else if (j.is_boolean()) {
            value = static_cast<Number>(j.template get_ref<const typename BasicJsonType::boolean_t&>());
        } else {
            throw(BasicJsonType::type_error::create(
                302, std::string("type must be number, but is ") + j.type_name(), &j));
        }
    }

    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, Number value) noexcept {
        ::nlohmann::to_json(j, value);
    }

private:
    template <class BasicJsonType, class Source>
    static Number Checked(const BasicJsonType& j, Source source) {
        bool fits;
        if constexpr (std::is_integral_v<Number> && std::is_integral_v<Source>) {
            fits = std::in_range<Number>(source);
        } else if constexpr (std::is_integral_v<Number>) {
            // The conversion drops the fraction, so the whole part must fit. Both bounds are powers of two
            // (or one less), so min and max + 1 are exact as doubles.
            const double whole = std::trunc(source);
            fits = whole >= static_cast<double>(std::numeric_limits<Number>::min()) &&
                   whole < static_cast<double>(std::numeric_limits<Number>::max()) + 1.0;
        } else if constexpr (std::is_floating_point_v<Source>) {
            fits = !std::isfinite(source) || std::fabs(source) <= std::numeric_limits<Number>::max();
        } else {
            fits = true;
        }
        if (!fits)
            throw(BasicJsonType::out_of_range::create(
                406, "the number " + j.dump() + " does not fit a field of " + FieldKind(), &j));
        return static_cast<Number>(source);
    }

    static std::string FieldKind() {
        if constexpr (std::is_floating_point_v<Number>) {
            return std::to_string(sizeof(Number) * 8) + "-bit floats";
        } else {
            return std::string(std::is_signed_v<Number> ? "" : "unsigned ") +
                   std::to_string(sizeof(Number) * 8) + "-bit integers";
        }
    }
};

}  // namespace nlohmann
