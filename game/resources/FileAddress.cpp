#include "game/resources/FileAddress.h"

#include <algorithm>
#include <string_view>

namespace {

// The characters of a path segment that RFC 3986 lets stand for themselves, and the separator.
bool StandsForItself(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@/").find(c) != std::string_view::npos;
}

}  // namespace

std::string FileAddress::FromPath(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // Text that already has a scheme is returned without encoding.
    if (slashed.find("://") != std::string::npos) return slashed;

    constexpr char hex[] = "0123456789ABCDEF";
    std::string address = "file:///";
    for (char c : slashed) {
        if (StandsForItself(c)) {
            address += c;
        } else {
            // A plain char may be negative and would index the table wrongly. A space, 0x20,
            // becomes "%20".
            const auto byte = static_cast<unsigned char>(c);
            address += '%';
            address += hex[byte >> 4];
            address += hex[byte & 15];
        }
    }
    constexpr std::string_view fourSlashes = "file:////";
    if (address.starts_with(fourSlashes)) address.erase(fourSlashes.size() - 1, 1);
    return address;
}
