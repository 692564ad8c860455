#include "server/GameServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

#include "engine/log/Log.h"
#include "protocol/GamePaths.h"
#include "server/GameService.h"

namespace {

constexpr std::string_view HealthPath = "/healthz";
constexpr time_t KeepAliveSeconds = 5;
constexpr std::string_view MetricsPath = "/metrics";

// When the request being served on this thread arrived at routing; zero for one refused before it.
thread_local std::chrono::steady_clock::time_point requestStart{};

// The path as metrics and the access log name it: a fixed set, so a client cannot invent series or
// write its own text into the log.
std::string PathLabel(const std::string& path) {
    if (GameService::Serves(path) || path == GamePaths::ServerTime || path == HealthPath ||
        path == MetricsPath)
        return path;
    return "other";
}

void Answer(httplib::Response& response, const ServiceReply& reply) {
    response.status = reply.Status;
    response.set_content(reply.Body, reply.ContentType.c_str());
}

}  // namespace

engine::Result<std::unique_ptr<GameServer>> GameServer::Start(GameService& service, const std::string& host,
                                                              int port, const std::optional<Tls>& tls,
                                                              const std::string& trustedProxy,
                                                              std::size_t workers) {
    std::unique_ptr<httplib::Server> http;
    if (tls) {
        auto secure = std::make_unique<httplib::SSLServer>(tls->certificate.string().c_str(),
                                                           tls->privateKey.string().c_str());
        if (!secure->is_valid())
            return engine::Error{"the TLS certificate " + tls->certificate.string() + " or its key " +
                                 tls->privateKey.string() + " does not load"};
        http = std::move(secure);
    } else {
        http = std::make_unique<httplib::Server>();
    }
    std::unique_ptr<GameServer> server(new GameServer(service, std::move(http), trustedProxy, workers));
    server->Route();
    int listening = -1;
    server->http->set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    const int bound = port == 0 ? server->http->bind_to_any_port(host)
                                : (server->http->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return engine::Error{"cannot listen on " + host + ":" + std::to_string(port)};
    server->port = bound;
    // cpp-httplib listens with a backlog of 5: a burst of players connecting at once overflows it, and
    // the connections it drops fail without a reply. Listening again only enlarges the queue.
    if (listening >= 0 && ::listen(listening, SOMAXCONN) != 0)
        return engine::Error{"cannot listen on " + host + ":" + std::to_string(port)};
    auto ended = std::make_shared<std::atomic<bool>>(false);
    server->listener = std::thread([raw = server->http.get(), ended] {
        raw->listen_after_bind();
        *ended = true;
    });
    // A stop before the loop runs would be lost and leave the thread listening for ever.
    while (!server->http->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (*ended) {
        server->listener.join();
        return engine::Error{"cannot serve on " + host + ":" + std::to_string(port)};
    }
    return server;
}

GameServer::GameServer(GameService& service_, std::unique_ptr<httplib::Server> http_,
                       std::string trustedProxy_, std::size_t workers_)
    : service(service_),
      http(std::move(http_)),
      trustedProxy(std::move(trustedProxy_)),
      workers(workers_) {}

GameServer::~GameServer() {
    Stop();
}

void GameServer::Stop() {
    if (!listener.joinable()) return;
    http->stop();
    listener.join();
}

void GameServer::Route() {
    // The body key is the whole of a body's protection against reading; bodies are small, so a large one
    // is refused before it is read.
    http->set_payload_max_length(GameService::MaxBodyBytes);
    http->new_task_queue = [count = workers] { return new httplib::ThreadPool(count); };
    http->set_read_timeout(KeepAliveSeconds, 0);
    http->set_write_timeout(KeepAliveSeconds, 0);
    http->set_keep_alive_timeout(KeepAliveSeconds);
    http->set_keep_alive_max_count(100000);
    // A reply goes out as headers and body in two writes; with Nagle's algorithm the second waits for
    // the client's delayed acknowledgement, some 40 ms on every kept-alive request.
    http->set_tcp_nodelay(true);

    http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        double seconds = 0;
        if (requestStart != std::chrono::steady_clock::time_point{})
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - requestStart).count();
        requestStart = {};
        const std::string label = PathLabel(request.path);
        metrics.Record(label, response.status, seconds);
        engine::Log::Info(request.method + " " + label + " " + std::to_string(response.status) + " " +
                          std::to_string(static_cast<long long>(seconds * 1e6)) + "us " +
                          request.remote_addr);
    });
    http->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            engine::Log::Error(PathLabel(request.path) + ": the request failed inside the server");
            response.status = 500;
            response.set_content("the server failed", "text/plain");
        });

    for (std::string_view path : GamePaths::Sealed) {
        http->Post(std::string(path),
                   [this, path](const httplib::Request& request, httplib::Response& response) {
                       Answer(response, service.Handle(path, request.body, PlayerAddress(request)));
                   });
    }
    http->Post(std::string(GamePaths::ServerTime),
               [this](const httplib::Request&, httplib::Response& response) {
                   Answer(response, service.ServerTime());
               });
    http->Get(std::string(HealthPath), [this](const httplib::Request&, httplib::Response& response) {
        const bool healthy = service.OpenWithdrawals().Ok();
        response.status = healthy ? 200 : 503;
        response.set_content(healthy ? "ok\n" : "the database cannot be read\n", "text/plain");
    });
    http->Get(std::string(MetricsPath), [this](const httplib::Request&, httplib::Response& response) {
        engine::Result<std::int64_t> open = service.OpenWithdrawals();
        response.set_content(metrics.Text(open ? open.Value() : -1), "text/plain; version=0.0.4");
    });
}

std::string GameServer::PlayerAddress(const httplib::Request& request) const {
    // Behind a balancer every request comes from the balancer, and one bucket for all the players would
    // refuse them together. From anyone else the header is only the client's word, and not taken.
    if (trustedProxy.empty() || request.remote_addr != trustedProxy) return request.remote_addr;
    const std::string forwarded = request.get_header_value("X-Real-IP");
    in6_addr parsed{};
    if (inet_pton(AF_INET, forwarded.c_str(), &parsed) == 1 ||
        inet_pton(AF_INET6, forwarded.c_str(), &parsed) == 1)
        return forwarded;
    return request.remote_addr;
}
