/*
 * Splits a base address into scheme and authority, then lets the scheme and host decide.
 * Comparisons are exact, so an upper-case scheme is refused.
 */
#include "protocol/ServerAddress.h"

#include <string>

namespace {

// The host of an authority "host[:port]" or "[v6]:port", without the port.
std::string_view HostOf(std::string_view authority) {
    // "[::1]:80" gives "::1"; without its closing bracket the host is empty, which Check refuses.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        return close == std::string_view::npos ? std::string_view() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

// The digits-and-dots test keeps out a DNS name that merely begins with "127.", which could lead
// to another machine.
bool IsLoopback(std::string_view host) {
    return host == "localhost" || host == "::1" ||
           (host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos);
}

}  // namespace

engine::Result<void> ServerAddress::Check(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return engine::Error{"a server address must start with https://"};
    const std::string_view scheme = url.substr(0, schemeEnd);
    const std::string_view authority = url.substr(schemeEnd + 3);
    // An "@" must be refused: in "localhost:1@other" the host is "other", but HostOf would return
    // "localhost".
    if (authority.empty() || authority.find_first_of("/?#@") != std::string_view::npos)
        return engine::Error{"a server address is scheme://host[:port] with nothing after it"};
    const std::string_view host = HostOf(authority);
    if (host.empty()) return engine::Error{"a server address needs a host"};
    if (scheme == "https") return {};
    if (scheme == "http" && IsLoopback(host)) return {};
    if (scheme == "http") return engine::Error{"plain http is allowed only to this machine; use https"};
    return engine::Error{"a server address must be https"};
}
