#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <utility>

#include "engine/crypto/Bytes.h"

namespace engine {
namespace {

// ASCII only, whatever locale the game has set.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool UnreservedOrSlash(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

bool SameHeaderName(const std::string& a, const std::string& b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

// libcurl would label a posted body as form data, which servers may parse or cap in size (cpp-httplib
// refuses form bodies over 8 KB); the body is the caller's raw bytes.
HttpRequest::HttpRequest(std::string url, std::string body)
    : url(std::move(url)), body(std::move(body)), headers{{"Content-Type", "application/octet-stream"}} {}

HttpRequest::HttpRequest(std::string url, std::span<const std::uint8_t> body)
    : HttpRequest(std::move(url), ToText(body)) {}

std::string HttpRequest::FileUrl(const std::filesystem::path& file) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : std::filesystem::absolute(file).string()) {
        if (UnreservedOrSlash(c)) {
            url += c;
        } else {
            auto byte = static_cast<unsigned char>(c);
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 15];
        }
    }
    return url;
}

void HttpRequest::SetHeader(std::string name, std::string value) {
    auto same =
        std::ranges::find_if(headers, [&](const auto& header) { return SameHeaderName(header.first, name); });
    if (same != headers.end())
        same->second = std::move(value);
    else
        headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::OnDone(Callback onDone) {
    callback = std::move(onDone);
    if (done) RunCallback();
}

std::span<const std::uint8_t> HttpRequest::Bytes() const {
    return AsBytes(response);
}

void HttpRequest::Finish(std::int64_t code, std::string reply, std::string errorText) {
    responseCode = code;
    response = std::move(reply);
    error = std::move(errorText);
    done = true;
    RunCallback();
}

void HttpRequest::RunCallback() {
    // Taken out first, so that a callback holding this request does not keep it alive for ever.
    Callback run = std::exchange(callback, nullptr);
    if (run) run(*this);
}

void HttpRequest::Abandon(std::string errorText) {
    callback = nullptr;
    responseCode = 0;
    response.clear();
    error = std::move(errorText);
    done = true;
}

}  // namespace engine
