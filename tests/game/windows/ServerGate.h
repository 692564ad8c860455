#pragma once
// A loopback stand-in between the game and its server: passes every request on to the real server, and
// lets a test hold the requests of a path until it opens them again, or fail the next ones of a path with
// a status of its choice, while counting what came and what it has answered.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class ServerGate {
public:
    explicit ServerGate(const std::string& targetBaseUrl) : target(targetBaseUrl) {
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::unique_lock lock(mutex);
                ++counts[request.path];
                opened.wait(lock, [&] { return closing || !held.count(request.path); });
                if (auto fail = failures.find(request.path); fail != failures.end() && fail->second.count > 0) {
                    --fail->second.count;
                    response.status = fail->second.status;
                    ++answers[request.path];
                    answered.notify_all();
                    return;
                }
            }
            httplib::Client client(target);
            auto answer = client.Post(request.path, request.body, request.get_header_value("Content-Type"));
            if (answer) {
                response.status = answer->status;
                response.set_content(answer->body, answer->get_header_value("Content-Type"));
            } else {
                response.status = 502;
            }
            std::lock_guard lock(mutex);
            ++answers[request.path];
            answered.notify_all();
        });
        // One request per connection, so that stopping never waits out a kept-alive connection.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~ServerGate() {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        opened.notify_all();
        server.stop();
        thread.join();
    }
    ServerGate(const ServerGate&) = delete;
    ServerGate& operator=(const ServerGate&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    void Hold(const std::string& path) {
        std::lock_guard lock(mutex);
        held[path] = true;
    }
    void Open(const std::string& path) {
        {
            std::lock_guard lock(mutex);
            held.erase(path);
        }
        opened.notify_all();
    }
    void FailNext(const std::string& path, int count, int status) {
        std::lock_guard lock(mutex);
        failures[path] = {count, status};
    }
    int Count(const std::string& path) const {
        std::lock_guard lock(mutex);
        auto found = counts.find(path);
        return found == counts.end() ? 0 : found->second;
    }

    // Frames on the fake clock do not wait for a reply's real time: a test that wants a server that answers
    // within a frame waits here, in real time, until everything the gate was asked is answered (false after
    // 10 s).
    bool WaitIdle() {
        std::unique_lock lock(mutex);
        return answered.wait_for(lock, std::chrono::seconds(10), [&] {
            int asked = 0, done = 0;
            for (const auto& [path, count] : counts) asked += count;
            for (const auto& [path, count] : answers) done += count;
            return done == asked;
        });
    }

private:
    struct Failure {
        int count;
        int status;
    };

    std::string target;
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable opened;
    std::condition_variable answered;
    std::map<std::string, bool> held;
    std::map<std::string, Failure> failures;
    std::map<std::string, int> counts;
    std::map<std::string, int> answers;
    bool closing = false;
    int port = 0;
};
