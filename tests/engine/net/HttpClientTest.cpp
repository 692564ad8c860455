/*
 * Exercises the HTTP client against a real server in the same process, over loopback, plus file
 * addresses and addresses that cannot work. A test registers handlers, starts the server, sends a
 * request and then polls the client until the request is done, because replies and callbacks are
 * delivered from Poll. Handlers run on the server's threads and report through variables that the
 * test reads after the reply or through atomics. A gate holds a handler back where a test needs a
 * reply to be late.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/Bytes.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// The server presents this certificate, and the client is given the same file as its CA file.
const std::string CertificateFile = TEST_SOURCE_DIR "/engine/net/localhost.crt";
const std::string KeyFile = TEST_SOURCE_DIR "/engine/net/localhost.key";

// A server on a free loopback port, answering on its own threads while the test polls the client.
class LoopbackServer {
public:
    // Held through the base class, so plain and TLS servers share the rest of the code.
    LoopbackServer() : server(std::make_unique<httplib::Server>()) {}
    LoopbackServer(const std::string& certificate, const std::string& key)
        : server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())) {}
    // Without a successful Start there is no thread and nothing to stop. Joining also waits for
    // running handlers, so a Gate has to be declared after the server: it is then destroyed first
    // and lets its handler go.
    ~LoopbackServer() {
        if (!thread.joinable()) return;
        server->stop();
        thread.join();
    }

    // Handlers are added before Start, since the server's threads read the routes from then on.
    httplib::Server& Routes() { return *server; }

    bool Start() {
        // Binding happens here and not on the thread, so the port is known to Url() and a failure
        // can be returned.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) return false;
        thread = std::thread([this] { server->listen_after_bind(); });
        // stop() does nothing before the accept loop runs, which would leave the destructor waiting.
        while (!server->is_running()) std::this_thread::yield();
        return true;
    }

    std::string Url(const std::string& path, const std::string& schemeAndHost = "http://127.0.0.1") const {
        return schemeAndHost + ":" + std::to_string(port) + path;
    }

private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

// A handler waits behind it until the test opens it. It opens itself when it goes out of scope, so a
// failing test never leaves a handler (and the server's shutdown) waiting.
class Gate {
public:
    ~Gate() { Open(); }
    void Open() {
        // Setting a promise twice throws, and a gate opened by the test is opened again by the
        // destructor.
        std::call_once(opened, [this] { promise.set_value(); });
    }
    // The handler keeps a copy: it may still be returning when the gate is gone. Gives up after a while
    // so that a client that wrongly waits for the reply is not stuck for ever.
    std::function<void()> Waiter() const {
        // Returns at once if the gate is already open. The result of the wait is ignored, so the
        // handler carries on the same way after the ten seconds.
        return [future = future] { future.wait_for(10s); };
    }

private:
    std::promise<void> promise;
    // Has to stay below the promise it is made from, because members are initialized in order of
    // declaration. Sharing it lets several waiters hold copies.
    std::shared_future<void> future = promise.get_future().share();
    std::once_flag opened;
};

// The limit only guards against a hang; it does not measure speed.
bool PollUntil(HttpClient& client, const std::function<bool()>& condition) {
    auto giveUp = std::chrono::steady_clock::now() + 20s;
    // Checked before polling, so a condition that already holds returns true without a call to
    // Poll.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// False means the time ran out. Callers assert on the result, since the response is not worth
// checking before the request is done.
bool PollUntilDone(HttpClient& client, const std::shared_ptr<HttpRequest>& request) {
    return PollUntil(client, [&] { return request->IsDone(); });
}

// As 7 and 256 have no common factor, 256 bytes in a row are all different: NUL, line ends and
// values above 127 all occur once the length reaches 256.
std::string EveryByteValue(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

// Copies what Bytes() gives, so that it can be compared with the same string as Text().
std::string Received(const HttpRequest& request) {
    auto bytes = request.Bytes();
    return {bytes.begin(), bytes.end()};
}

// The common shape of a request that got no complete reply: done, status 0, an error that names
// the address, and no partial text.
void ExpectTransportFailure(const HttpRequest& request) {
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_NE(request.Error().find(request.Url()), std::string::npos) << request.Error();
    EXPECT_TRUE(request.Text().empty());
}

// Named after the process too, so that two runs of the tests at once keep apart.
std::filesystem::path WriteTempFile(const std::string& name, const std::string& content) {
    auto path = std::filesystem::temp_directory_path() / (std::to_string(getpid()) + " " + name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test reads the file.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(HttpClientTest, PostCarriesTheBodyByteForByteAndTheReplyBack) {
    // Larger than the size at which libcurl would ask the server for a 100-continue first.
    const std::string body = EveryByteValue(70'000);
    // The length of 4 is given because the literal starts with a NUL, at which a plain C string
    // would end.
    const std::string reply = EveryByteValue(3'000) + std::string("\0end", 4);
    // Declared before the server, so they are still there until its destructor has joined the
    // threads whose handler writes to them.
    std::string seenMethod;
    std::string seenType;
    std::string seenBody;
    LoopbackServer server;
    server.Routes().Post("/seal", [&](const httplib::Request& req, httplib::Response& res) {
        seenMethod = req.method;
        seenType = req.get_header_value("Content-Type");
        seenBody = req.body;
        res.set_content(reply, "application/octet-stream");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(server.Url("/seal"), AsBytes(body));

    client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, request));

    // Compared as a whole to keep a failure's report short.
    EXPECT_EQ(seenMethod, "POST");
    EXPECT_EQ(seenType, "application/octet-stream");
    EXPECT_TRUE(seenBody == body) << seenBody.size() << " bytes arrived";
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_TRUE(request->Text() == reply) << request->Text().size() << " bytes came back";
    // Text() and Bytes() are both checked, as either could stop at the NUL in the reply.
    EXPECT_TRUE(Received(*request) == reply);
}

TEST(HttpClientTest, TheServersStatusAndBodyComeBackAsTheyAre) {
    struct Case {
        int status;
        std::string body;
        // Whether Error() is expected to be set. A failed status keeps its code and body, unlike a
        // transport failure.
        bool failed;
    };
    const std::vector<Case> cases = {
        {200, "{\"Strength_\":3}", false}, {201, "made", false}, {404, "no such path", true},
        {500, "server broke", true},       {503, "", true},
    };
    LoopbackServer server;
    // The status to send is taken from the path, so one route serves the whole table:
    // "/status/404" answers 404 with the body of that row.
    server.Routes().Post(R"(/status/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        int status = std::stoi(req.matches[1]);
        res.status = status;
        for (auto& c : cases)
            if (c.status == status) res.set_content(c.body, "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;

    for (auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto request = std::make_shared<HttpRequest>(server.Url("/status/" + std::to_string(c.status)), "x");
        client.Send(request);
        ASSERT_TRUE(PollUntilDone(client, request));
        EXPECT_EQ(request->ResponseCode(), c.status);
        EXPECT_EQ(request->Text(), c.body);
        EXPECT_EQ(!request->Error().empty(), c.failed) << request->Error();
        if (c.failed) {
            // The error text has to mention the status, such as "404".
            EXPECT_NE(request->Error().find(std::to_string(c.status)), std::string::npos);
        }
    }
}

TEST(HttpClientTest, AnEmptyBodyIsSentAsNone) {
    std::string seenMethod;
    // The starting values differ from what is expected, so a handler that did not run cannot pass
    // for an empty body.
    std::string seenBody = "unset";
    std::string contentLength = "unset";
    bool chunked = true;
    LoopbackServer server;
    server.Routes().Post("/empty", [&](const httplib::Request& req, httplib::Response& res) {
        seenMethod = req.method;
        seenBody = req.body;
        contentLength = req.get_header_value("Content-Length");
        chunked = req.has_header("Transfer-Encoding");
        res.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(server.Url("/empty"));

    client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, request));

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(seenMethod, "POST");
    EXPECT_EQ(seenBody, "");
    // The header may be missing, which reads as an empty string, or say 0. Both tell the server
    // that there is no body.
    EXPECT_TRUE(contentLength == "" || contentLength == "0") << contentLength;
    EXPECT_FALSE(chunked);
}

TEST(HttpClientTest, HeadersReachTheServerAndALaterValueReplacesAnEarlierOne) {
    std::string token;
    std::size_t tokenCount = 0;
    std::string type;
    std::size_t typeCount = 0;
    LoopbackServer server;
    // The handler leaves the response alone, and the server then answers 200 with no content.
    server.Routes().Post("/h", [&](const httplib::Request& req, httplib::Response&) {
        token = req.get_header_value("X-Token");
        tokenCount = req.get_header_value_count("X-Token");
        type = req.get_header_value("Content-Type");
        typeCount = req.get_header_value_count("Content-Type");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(server.Url("/h"), "x");
    request->SetHeader("X-Token", "first");
    // Header names do not depend on case, so this replaces the value above. The counts below would
    // be 2 if both had been sent.
    request->SetHeader("x-token", "second");
    // Takes the place of application/octet-stream, which the client sends when no type is set.
    request->SetHeader("content-type", "text/plain");

    client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, request));

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(token, "second");
    EXPECT_EQ(tokenCount, 1u);
    EXPECT_EQ(type, "text/plain");
    EXPECT_EQ(typeCount, 1u);
}

TEST(HttpClientTest, ARefusedConnectionFinishesWithAnError) {
    // Bound but not listening: connecting is refused, and no other program can take the port meanwhile.
    int socketId = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socketId, 0);
    // The port stays 0, which asks the system for a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(socketId, reinterpret_cast<sockaddr*>(&address), length), 0);
    // Reads back the port that the system picked, in network byte order, hence ntohs below.
    ASSERT_EQ(getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length), 0);
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/login", "x");

    client.Send(request);
    bool done = PollUntilDone(client, request);
    // Held until polling has ended, so the port stays taken, and closed before the assertion,
    // which would leave the test early.
    close(socketId);

    ASSERT_TRUE(done);
    ExpectTransportFailure(*request);
}

TEST(HttpClientTest, AnUnknownHostFinishesWithAnError) {
    HttpClient client;
    // Well below the 20 seconds of PollUntil, so the client's own limit comes first.
    client.SetConnectTimeout(5s);
    // The .invalid domain is reserved never to resolve.
    auto request = std::make_shared<HttpRequest>("http://no-such-host.invalid/login", "x");

    client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, request));

    ExpectTransportFailure(*request);
}

TEST(HttpClientTest, AReplyCutShortByTheTimeoutIsAFailureEvenAfterA200) {
    LoopbackServer server;
    Gate gate;
    server.Routes().Post(
        "/slow", [waitOpen = gate.Waiter()](const httplib::Request&, httplib::Response& res) {
            // A chunked reply needs no length in advance, so the 200 and the first 7 bytes can go
            // out while the rest waits behind the gate.
            res.set_chunked_content_provider("text/plain", [waitOpen](std::size_t, httplib::DataSink& sink) {
                sink.write("partial", 7);
                waitOpen();
                sink.done();
                return true;
            });
        });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    // Far shorter than the 10 seconds the gate waits at most, so the client gives up first.
    client.SetTimeout(300ms);
    auto request = std::make_shared<HttpRequest>(server.Url("/slow"), "x");

    client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, request));

    // Neither the 200 nor "partial" may show: the code has to be 0 and the text empty.
    ExpectTransportFailure(*request);
}

TEST(HttpClientTest, HttpsWorksWithTheRightCaFileForTheCertificatesHostOnly) {
    struct Case {
        std::string name;
        bool withCaFile;
        // Changing the host changes the name that the certificate is checked against, while the
        // same server is reached.
        std::string schemeAndHost;
        bool succeeds;
    };
    // The test certificate names localhost only.
    const std::vector<Case> cases = {
        {"trusted", true, "https://localhost", true},
        {"untrusted certificate", false, "https://localhost", false},
        {"other host name", true, "https://127.0.0.1", false},
    };
    LoopbackServer server(CertificateFile, KeyFile);
    server.Routes().Post("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, so that neither the CA file nor an open connection carries
        // over from the one before.
        HttpClient client;
        if (c.withCaFile) client.SetCaFile(CertificateFile);
        auto request = std::make_shared<HttpRequest>(server.Url("/secure", c.schemeAndHost), "x");
        client.Send(request);
        ASSERT_TRUE(PollUntilDone(client, request));
        if (c.succeeds) {
            EXPECT_EQ(request->ResponseCode(), 200) << request->Error();
            EXPECT_EQ(request->Text(), "secret");
        } else {
            // A failed certificate check looks like a connection that could not be made: no status
            // and no text.
            ExpectTransportFailure(*request);
        }
    }
}

TEST(HttpClientTest, RequestsInFlightFinishIndependentlyInAnyOrder) {
    LoopbackServer server;
    Gate firstMayReply;
    // The first reply is held until the second has arrived, which forces the requests to finish in
    // the opposite order to sending.
    server.Routes().Post(
        "/first", [waitOpen = firstMayReply.Waiter()](const httplib::Request& req, httplib::Response& res) {
            waitOpen();
            res.set_content("first got " + req.body, "text/plain");
        });
    server.Routes().Post("/second", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("second got " + req.body, "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    auto first = std::make_shared<HttpRequest>(server.Url("/first"), "one");
    auto second = std::make_shared<HttpRequest>(server.Url("/second"), "two");

    client.Send(first);
    client.Send(second);
    ASSERT_TRUE(PollUntilDone(client, second));
    // Shows that the second finished while the first was still open, so the client does not work
    // through them one by one.
    EXPECT_FALSE(first->IsDone());
    firstMayReply.Open();
    ASSERT_TRUE(PollUntilDone(client, first));

    EXPECT_EQ(first->ResponseCode(), 200);
    EXPECT_EQ(first->Text(), "first got one");
    EXPECT_EQ(second->ResponseCode(), 200);
    EXPECT_EQ(second->Text(), "second got two");
}

TEST(HttpClientTest, PollReturnsWhileTheServerIsStillWorking) {
    // Atomic because a server thread sets it while the test thread reads it between polls.
    std::atomic<bool> arrived = false;
    LoopbackServer server;
    Gate gate;
    server.Routes().Post(
        "/slow", [&arrived, waitOpen = gate.Waiter()](const httplib::Request&, httplib::Response& res) {
            arrived = true;
            waitOpen();
            res.set_content("late", "text/plain");
        });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(server.Url("/slow"), "x");

    client.Send(request);
    // The handler cannot answer until the gate opens, so a Poll that waited for the reply would either
    // never come back here or come back with the request done.
    ASSERT_TRUE(PollUntil(client, [&] { return arrived.load(); }));
    // By now the handler is known to be running, so this Poll meets a request that the server has
    // accepted but not answered.
    client.Poll();
    EXPECT_FALSE(request->IsDone());
    gate.Open();
    ASSERT_TRUE(PollUntilDone(client, request));

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "late");
}

TEST(HttpClientTest, FileAddressesReadPackagedFilesAndCompleteInPoll) {
    const std::string content = EveryByteValue(5'000);
    // Characters that a file address has to encode.
    auto file = WriteTempFile("HttpClientTest level #1 100% \xC3\xA9.bin", content);
    auto folder = std::filesystem::temp_directory_path();
    struct Case {
        std::string url;
        // File addresses borrow the HTTP codes: 200 for a file that was read, 404 for one that is
        // missing and for a folder, with or without the slash at its end.
        std::int64_t code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {HttpRequest::FileUrl(file), 200, content},
        {HttpRequest::FileUrl(file.string() + ".missing"), 404, ""},
        {"file://" + folder.string(), 404, ""},
        {"file://" + folder.string() + "/", 404, ""},
    };
    HttpClient client;

    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = std::make_shared<HttpRequest>(c.url);
        client.Send(request);
        // Even a local file must not complete inside Send, so callers can rely on one order of
        // events for all addresses.
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(PollUntilDone(client, request));
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_TRUE(request->Text() == c.text) << request->Text().size() << " bytes read";
        EXPECT_EQ(request->Error().empty(), c.code == 200) << request->Error();
    }
    // Assertions above that end the test early skip this, leaving the file in the temporary
    // folder.
    std::filesystem::remove(file);
}

TEST(HttpClientTest, BadAddressesAndHeadersFailThroughPollWithAClearError) {
    struct Case {
        std::string url;
        std::string headerName;
        std::string headerValue;
        std::string errorPart;
    };
    // The 19 in the NUL row counts the whole literal, including the NUL and the x after it, which
    // would otherwise be cut off. The value with a line break would turn into a second header if
    // it were sent as it is.
    const std::vector<Case> cases = {
        {"", "", "", "not an address"},
        {"/package/Level/00001", "", "", "file://"},
        {"Level/00001", "", "", "file://"},
        {"ftp://127.0.0.1/Level", "", "", "only http, https and file"},
        {"gopher://127.0.0.1/", "", "", "only http, https and file"},
        {"nonsense://host/", "", "", "not an address"},
        {"file:///package/Level 00001", "", "", "not an address"},
        {"http://", "", "", "not an address"},
        {std::string("http://127.0.0.1/\0x", 19), "", "", "NUL"},
        {"http://127.0.0.1:1/", "X-Token", "a\r\nX-Admin: 1", "X-Token"},
        {"http://127.0.0.1:1/", "X-Bad:Name", "1", "X-Bad:Name"},
        {"http://127.0.0.1:1/", "", "1", "header"},
    };
    HttpClient client;

    for (auto& c : cases) {
        SCOPED_TRACE(c.url + " " + c.headerName);
        auto request = std::make_shared<HttpRequest>(c.url, "x");
        // Decided by the value and not the name, so that the last row really sets a header with an
        // empty name.
        if (!c.headerValue.empty()) request->SetHeader(c.headerName, c.headerValue);
        int callbacks = 0;
        request->OnDone([&](HttpRequest&) { ++callbacks; });
        client.Send(request);
        // The refusal is not reported from Send: the request stays open until the next Poll, as
        // with a request that works.
        EXPECT_FALSE(request->IsDone());
        // A single Poll has to be enough, as there is no reply to wait for.
        client.Poll();
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
    }
}

TEST(HttpClientTest, RedirectsAreNotFollowed) {
    const std::string secret = "not for the server";
    // A file that really exists, so a client that followed the redirect would return its content
    // and fail the check for the secret.
    auto path = WriteTempFile("HttpClientTest-private.txt", secret);
    LoopbackServer server;
    server.Routes().Post("/to-file", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(HttpRequest::FileUrl(path));
    });
    server.Routes().Post(
        "/to-web", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
    // Registered for GET, since clients that follow a 302 after a POST usually switch to GET.
    server.Routes().Get("/target", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("moved here", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;

    for (const std::string route : {"/to-file", "/to-web"}) {
        SCOPED_TRACE(route);
        auto request = std::make_shared<HttpRequest>(server.Url(route), "x");
        client.Send(request);
        ASSERT_TRUE(PollUntilDone(client, request));
        // The redirect itself is the result: the caller sees the 302, and it counts as an error.
        EXPECT_EQ(request->ResponseCode(), 302);
        EXPECT_EQ(request->Text().find(secret), std::string::npos);
        EXPECT_EQ(request->Text().find("moved here"), std::string::npos);
        EXPECT_FALSE(request->Error().empty());
    }
    std::filesystem::remove(path);
}

TEST(HttpClientTest, TheCallbackRunsOnceFromPollOnTheCallingThreadAndIsThenReleased) {
    LoopbackServer server;
    server.Routes().Post("/ping", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("pong", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(server.Url("/ping"), "x");
    // True just while the test is inside Poll, and copied by the callback to prove where it was
    // called from.
    bool insidePoll = false;
    struct Call {
        bool insidePoll;
        std::thread::id thread;
        std::string text;
    };
    std::vector<Call> calls;
    // Counts the copies of the callback: its use count falls back to 1 once the captured one has
    // been destroyed.
    auto held = std::make_shared<int>(0);
    // Holding the request itself is the usual way a callback would make a cycle.
    request->OnDone([&, held, request](HttpRequest& done) {
        calls.push_back({insidePoll, std::this_thread::get_id(), done.Text()});
    });

    client.Send(request);
    EXPECT_TRUE(calls.empty());
    // Written out instead of using PollUntil, so the flag can be set around Poll alone. It gives
    // up after 20,000 rounds of at least 1 ms.
    for (int i = 0; i < 20'000 && !request->IsDone(); ++i) {
        insidePoll = true;
        client.Poll();
        insidePoll = false;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(request->IsDone());

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].insidePoll);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[0].text, "pong");
    EXPECT_EQ(held.use_count(), 1);
    // Both the client and the callback have to let go of the request for this to be 1.
    EXPECT_EQ(request.use_count(), 1);
    // Another Poll must not run the callback again.
    client.Poll();
    EXPECT_EQ(calls.size(), 1u);
}

TEST(HttpClientTest, ACallbackSetOnADoneRequestRunsAtOnce) {
    HttpClient client;
    // An address that is refused gives a finished request without a server.
    auto request = std::make_shared<HttpRequest>("unsupported://x", "x");
    client.Send(request);
    client.Poll();
    ASSERT_TRUE(request->IsDone());

    std::string seenError;
    // The request is already done, so the callback has to run before OnDone returns; no further
    // Poll follows.
    request->OnDone([&](HttpRequest& done) { seenError = done.Error(); });

    EXPECT_FALSE(seenError.empty());
    EXPECT_EQ(seenError, request->Error());
}

TEST(HttpClientTest, ACallbackMaySendTheNextRequest) {
    LoopbackServer server;
    server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    auto first = std::make_shared<HttpRequest>(server.Url("/echo"), "1");
    auto second = std::make_shared<HttpRequest>(server.Url("/echo"), "2");
    auto refusedInCallback = std::make_shared<HttpRequest>("ftp://127.0.0.1/", "3");
    // Runs inside Poll, so the client has to accept new requests while it is delivering a finished
    // one. One needs the network and the other is refused, which covers both ways to finish.
    first->OnDone([&](HttpRequest&) {
        client.Send(second);
        client.Send(refusedInCallback);
    });

    client.Send(first);
    // The second request is sent from the callback of the first, so it cannot be done unless the
    // first is too.
    ASSERT_TRUE(PollUntil(client, [&] { return second->IsDone() && refusedInCallback->IsDone(); }));

    EXPECT_EQ(first->Text(), "1");
    EXPECT_EQ(second->Text(), "2");
    EXPECT_FALSE(refusedInCallback->Error().empty());
}

TEST(HttpClientTest, DestroyingTheClientCancelsWhatIsInFlight) {
    std::atomic<bool> arrived = false;
    LoopbackServer server;
    Gate gate;
    server.Routes().Post(
        "/slow", [&arrived, waitOpen = gate.Waiter()](const httplib::Request&, httplib::Response& res) {
            arrived = true;
            waitOpen();
            res.set_content("late", "text/plain");
        });
    ASSERT_TRUE(server.Start());
    auto inFlight = std::make_shared<HttpRequest>(server.Url("/slow"), "x");
    auto notStarted = std::make_shared<HttpRequest>("ftp://127.0.0.1/", "x");
    int callbacks = 0;
    inFlight->OnDone([&](HttpRequest&) { ++callbacks; });
    notStarted->OnDone([&](HttpRequest&) { ++callbacks; });
    {
        HttpClient client;
        client.Send(inFlight);
        // Waits until the server holds the request, so that it is truly in flight when the client
        // goes.
        ASSERT_TRUE(PollUntil(client, [&] { return arrived.load(); }));
        // Sent after the last Poll, so it is still waiting to be handled when the client is
        // destroyed at the end of the block.
        client.Send(notStarted);
    }

    // The gate is still closed here, so the request was finished by the client's destructor and
    // not by a reply.
    ExpectTransportFailure(*inFlight);
    EXPECT_NE(inFlight->Error().find("cancelled"), std::string::npos) << inFlight->Error();
    EXPECT_TRUE(notStarted->IsDone());
    EXPECT_FALSE(notStarted->Error().empty());
    // Cancelled requests are marked as done, but their callbacks do not run.
    EXPECT_EQ(callbacks, 0);
    // The client has given up its share of the request as well.
    EXPECT_EQ(inFlight.use_count(), 1);
}

TEST(HttpClientTest, MisuseIsLoggedAndChangesNothing) {
    std::atomic<int> hits = 0;
    LoopbackServer server;
    server.Routes().Post("/once", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("one", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;
    // Created before the misuse below, so that it receives the messages.
    LogCapture log;
    auto request = std::make_shared<HttpRequest>(server.Url("/once"), "x");

    client.Send(nullptr);
    client.Send(request);
    // The second Send comes while the request is in flight, and the one further down after it is
    // done. Both have to be refused.
    client.Send(request);
    // Zero and negative limits are rejected with a message, and the request under way still
    // completes.
    client.SetTimeout(0ms);
    client.SetConnectTimeout(-1ms);
    ASSERT_TRUE(PollUntilDone(client, request));
    client.Send(request);
    // Gives a request that was wrongly accepted again a chance to go out before the hits are
    // counted.
    for (int i = 0; i < 5; ++i) client.Poll();

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "one");
    EXPECT_EQ(hits.load(), 1);
    EXPECT_TRUE(log.Contains("no request"));
    EXPECT_TRUE(log.Contains("already sent"));
    EXPECT_TRUE(log.Contains("SetTimeout"));
    EXPECT_TRUE(log.Contains("SetConnectTimeout"));
}

}  // namespace
}  // namespace engine
