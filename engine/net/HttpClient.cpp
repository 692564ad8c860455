#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Result.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// libcurl must be set up once per process before any handle exists; a function-local static is
// initialised exactly once even when clients are made on several threads. It is never torn down, because
// another client may live until the process ends.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

enum class Scheme { Web, File };

struct Address {
    Scheme scheme;
    std::filesystem::path file;
};

Result<Address> Parse(const std::string& url) {
    if (url.find('\0') != std::string::npos) return Error{"the address contains a NUL character"};
    CURLU* parsed = curl_url();
    if (!parsed) return Error{"out of memory"};
    char* scheme = nullptr;
    char* path = nullptr;
    CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    if (rc == CURLUE_OK) rc = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    const std::string name = scheme ? scheme : "";
    if (rc == CURLUE_OK && name == "file") rc = curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE);
    Address address{name == "file" ? Scheme::File : Scheme::Web, path ? path : ""};
    curl_free(path);
    curl_free(scheme);
    curl_url_cleanup(parsed);
    if (rc != CURLUE_OK)
        return Error{std::string("not an address (") + curl_url_strerror(rc) +
                     "); packaged files are read through file:// addresses"};
    if (name != "file" && name != "http" && name != "https")
        return Error{"only http, https and file addresses are allowed, not " + name};
    return address;
}

bool HeaderIsClean(std::string_view name, std::string_view value) {
    // A line break or NUL would let the caller's text smuggle extra headers into the request.
    constexpr std::string_view breaks("\r\n\0", 3);
    return !name.empty() && name.find_first_of(breaks) == std::string_view::npos &&
           name.find(':') == std::string_view::npos && value.find_first_of(breaks) == std::string_view::npos;
}

size_t Receive(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

}  // namespace

struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    // A flag, not the Scheme: in a batched build this file is not the main file, and the compiler then
    // refuses a class member whose type is private to a source file.
    bool fromFile;
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string received;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer(std::shared_ptr<HttpRequest> of, bool file) : request(std::move(of)), fromFile(file) {}
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    std::string Describe(CURLcode result) const {
        return request->Url() + ": " + (errorText[0] ? errorText : curl_easy_strerror(result));
    }

    Outcome Conclude(CURLcode result) {
        if (fromFile) {
            if (result == CURLE_OK) return {request, 200, std::move(received), {}};
            return {request, 404, {}, Describe(result)};
        }
        // A reply cut short (a timeout after the headers) may carry a status of 200; it is still a failure.
        if (result != CURLE_OK) return {request, 0, {}, Describe(result)};
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        std::string error =
            code / 100 == 2 ? "" : request->Url() + ": the server answered " + std::to_string(code);
        return {request, code, std::move(received), std::move(error)};
    }
};

HttpClient::HttpClient() : multi(CurlReady() ? curl_multi_init() : nullptr) {
    if (!multi) Log::Error("HttpClient: libcurl could not be set up; every request will fail");
}

HttpClient::~HttpClient() {
    for (auto& [easy, transfer] : transfers) {
        curl_multi_remove_handle(multi, easy);
        transfer->request->Abandon(transfer->request->Url() + ": cancelled, the HTTP client was shut down");
    }
    transfers.clear();
    for (auto& outcome : refused) outcome.request->Abandon(std::move(outcome.error));
    if (multi) curl_multi_cleanup(multi);
}

void HttpClient::SetConnectTimeout(std::chrono::milliseconds limit) {
    if (limit.count() <= 0)
        Log::Error("HttpClient::SetConnectTimeout: the limit must be positive; keeping the last one");
    else
        connectTimeout = limit;
}

void HttpClient::SetTimeout(std::chrono::milliseconds limit) {
    if (limit.count() <= 0)
        Log::Error("HttpClient::SetTimeout: the limit must be positive; keeping the last one");
    else
        timeout = limit;
}

void HttpClient::Send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        Log::Error("HttpClient::Send was given no request");
        return;
    }
    // Its outcome belongs to the first send; a second one would overwrite what a waiter may be reading.
    if (request->sent) {
        Log::Error("HttpClient::Send: the request to " + request->Url() + " was already sent");
        return;
    }
    request->sent = true;
    if (auto refusal = Start(request)) refused.push_back(std::move(*refusal));
}

std::optional<HttpClient::Outcome> HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    auto refuse = [&](std::int64_t code, const std::string& why) {
        return Outcome{request, code, {}, request->url.empty() ? why : request->url + ": " + why};
    };
    if (!multi) return refuse(0, "libcurl could not be set up");
    auto address = Parse(request->url);
    if (!address) return refuse(0, address.ErrorMessage());
    const Scheme scheme = address.Value().scheme;
    if (scheme == Scheme::File) {
        // A folder would read as an empty file, and a pipe or device could block the frame for ever.
        std::error_code ignored;
        auto status = std::filesystem::status(address.Value().file, ignored);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return refuse(404, "not a regular file");
    }
    for (auto& [name, value] : request->headers)
        if (!HeaderIsClean(name, value)) return refuse(0, "the header \"" + name + "\" is malformed");

    auto transfer = std::make_unique<Transfer>(request, scheme == Scheme::File);
    CURL* easy = transfer->easy;
    if (!easy) return refuse(0, "out of memory");

    // Skips the 100-continue round trip that libcurl would otherwise make before a larger body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (auto& [name, value] : request->headers)
        if (headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (!headers) return refuse(0, "out of memory");
    transfer->headers = headers;

    CURLcode status = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (status == CURLE_OK) status = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, request->url.c_str());
    // The address comes from the caller, so nothing but these may be reached. Redirects are not followed
    // (libcurl's default), so a server cannot lead a request anywhere else either.
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) set(CURLOPT_CAINFO, caFile.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Timeouts by signal are unsafe in a program with threads.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_ERRORBUFFER, transfer->errorText);
    set(CURLOPT_WRITEFUNCTION, Receive);
    set(CURLOPT_WRITEDATA, &transfer->received);
    if (scheme == Scheme::Web) {
        // The body is never changed after construction and the transfer holds the request, so libcurl
        // may read it in place.
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, request->body.data());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
    }
    if (status != CURLE_OK)
        return refuse(0, std::string("libcurl refused an option: ") + curl_easy_strerror(status));
    if (CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK)
        return refuse(0, std::string("libcurl could not start the transfer: ") + curl_multi_strerror(added));
    transfers.emplace(easy, std::move(transfer));
    return std::nullopt;
}

void HttpClient::Poll() {
    // Requests that could not start are completed here too, so a callback never runs inside Send.
    std::vector<Outcome> outcomes = std::exchange(refused, {});
    if (multi) {
        int running = 0;
        if (CURLMcode rc = curl_multi_perform(multi, &running); rc != CURLM_OK)
            Log::Error(std::string("HttpClient: libcurl failed to move transfers on: ") +
                       curl_multi_strerror(rc));
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = transfers.find(message->easy_handle);
            if (found == transfers.end()) continue;
            outcomes.push_back(found->second->Conclude(message->data.result));
            curl_multi_remove_handle(multi, found->first);
            transfers.erase(found);
        }
    }
    // Callbacks run only after libcurl's message queue is drained: one may send another request.
    for (auto& outcome : outcomes)
        outcome.request->Finish(outcome.code, std::move(outcome.body), std::move(outcome.error));
}

}  // namespace engine
