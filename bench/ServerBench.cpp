// Load on the game server over loopback: keep-alive connections that each seal every request afresh (the
// server refuses a replayed body) in a login + gonext + reward mix, with the server and the load pinned to
// cores of their own. Prints requests per second per server core, p50 and p99 latency, and the share of
// the server's CPU time that opening the bodies with AES-GCM takes.

#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/crypto/AesGcm.h"
#include "engine/json/JsonRecords.h"
#include "engine/log/Log.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/SealedBody.h"
#include "server/EconomyRules.h"
#include "server/GameServer.h"
#include "server/GameService.h"
#include "server/SqliteGameStore.h"
#include "server/SystemClock.h"

namespace {

constexpr const char* BenchKeyHex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// Every level pays, nothing waits and no limit is reached: the cost measured is the server's own.
constexpr const char* BenchEconomy = R"({
  "Strength": {"Max": 1000000000, "RegenerateMilliseconds": 60000, "AtRegistration": 1000000000, "LevelCost": 1,
               "VideoAmount": 1, "VideoDailyLimit": 1},
  "Players": {"OrganicKinds": [1]},
  "Levels": {"Last": 100000, "MinimumPlayMilliseconds": 0,
             "Offers": [{"From": 1, "To": 0, "Every": 2, "Type": 2, "Amount": 1, "Multiple": 1, "Need": true},
                        {"From": 1, "To": 0, "Every": 1, "Type": 1, "Amount": 1, "Multiple": 1, "Need": false}]},
  "Withdrawal": {"Threshold": 2000, "Amount": 2000},
  "Wheel": {"DailySpins": 0, "Prizes": []},
  "Limits": {"AddressPerSecond": 1e9, "AddressBurst": 1000000000, "AccountPerSecond": 1e9, "AccountBurst": 1000000000}
})";

// "0-2,5" to a CPU set.
cpu_set_t CoresOf(const std::string& list) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::stringstream in(list);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int core = first; core <= last; ++core) CPU_SET(core, &set);
    }
    return set;
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::stringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

[[noreturn]] void RunServer(const std::string& cores, const std::string& folder, int portPipe) {
    const cpu_set_t set = CoresOf(cores);
    sched_setaffinity(0, sizeof set, &set);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    auto store = SqliteGameStore::Open(folder + "/bench.db");
    auto economy = EconomyRules::Parse(BenchEconomy);
    if (!store || !economy) _exit(1);
    SystemClock clock;
    GameService service(*store.Value(), std::move(economy.Value()),
                        SealedBody::KeyFromHex(BenchKeyHex).Value(), clock);
    auto server = GameServer::Start(service, "127.0.0.1", 0, std::nullopt);
    if (!server) _exit(1);
    const int port = server.Value()->Port();
    if (write(portPipe, &port, sizeof port) != sizeof port) _exit(1);
    int signal = 0;
    sigwait(&stop, &signal);
    server.Value()->Stop();
    _exit(0);
}

// Players come from addresses of their own, and the server's address limit counts each apart: connection
// `i` comes from a loopback address of its own (all of 127/8 reaches this machine).
std::string PlayerAddress(int i) {
    return "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(2 + i % 250);
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Load {
    std::vector<double> latencies;
    long failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string serverCores = "0";
    std::string clientCores = "1";
    int connections = 16;
    int seconds = 5;
    std::string under = "/tmp";
    int target = 0;
    int idleAccounts = 0;
    engine::CommandLine line("Sealed-request load on the game server over loopback.");
    line.Add("--server-cores", serverCores, "cores the server runs on").TypeName("LIST");
    line.Add("--client-cores", clientCores, "cores the load runs on").TypeName("LIST");
    line.Add("--connections", connections, "keep-alive connections, one account each").TypeName("N");
    line.Add("--seconds", seconds, "how long the load runs").TypeName("N");
    // Every commit waits for the disk; on a memory file system (/dev/shm) the figures are the server's own
    // work without that wait.
    line.Add("--folder", under, "where the benchmark's database is made (default /tmp)").TypeName("DIR");
    // Servers started elsewhere (several behind a balancer, deploy/run-shared.sh) are loaded as they are:
    // their economy must set no limit the load reaches, and their BodyKey must be this program's.
    line.Add("--port", target, "load the server or balancer already listening on this loopback port")
        .TypeName("PORT");
    // A game has many more players than are playing at one moment. Accounts registered side by side share
    // the database's pages, and a page that every request writes is a queue no real deployment has; players
    // who only registered keep the loaded ones apart.
    line.Add("--idle-accounts", idleAccounts, "accounts registered, and left alone, after each loaded one")
        .TypeName("N");
    if (auto exit = line.Parse(argc, argv)) return *exit;

    std::string folderPattern = under + "/server-bench-XXXXXX";
    if (!mkdtemp(folderPattern.data())) {
        std::cerr << "cannot make a folder in " << under << "\n";
        return 1;
    }
    const std::string folder = folderPattern;
    int portPipe[2];
    if (pipe(portPipe) != 0) return 1;
    const pid_t serverPid = target > 0 ? 0 : fork();
    if (target == 0 && serverPid == 0) {
        // A load generator that dies (an abort, ^C) takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(portPipe[0]);
        // The access log is part of the server's work; it is written, but not to this terminal.
        if (!freopen("/dev/null", "w", stderr)) _exit(1);
        RunServer(serverCores, folder, portPipe[1]);
    }
    close(portPipe[1]);
    int port = target;
    if (target == 0 && read(portPipe[0], &port, sizeof port) != sizeof port) {
        std::cerr << "the server did not start\n";
        return 1;
    }
    const cpu_set_t clientSet = CoresOf(clientCores);
    sched_setaffinity(0, sizeof clientSet, &clientSet);
    const engine::Bytes key = SealedBody::KeyFromHex(BenchKeyHex).Value();

    const auto post = [&](httplib::Client& client, std::string_view path, nlohmann::ordered_json& fields,
                          Load& load) -> nlohmann::json {
        fields[GameFields::Ts] = NowMilliseconds();
        const std::string body = SealedBody::Seal(key, engine::JsonRecords::ToJsonText(fields)).Value();
        const auto start = std::chrono::steady_clock::now();
        auto result = client.Post(std::string(path), body, "");
        load.latencies.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!result || result->status != 200) {
            ++load.failures;
            return {};
        }
        auto json = engine::JsonRecords::Parse(result->body);
        return json ? json.Value() : nlohmann::json();
    };

    // Registered over all the connections at once, in order, so the loaded accounts are spread evenly among
    // the idle ones.
    std::vector<std::string> tokens(static_cast<std::size_t>(connections));
    {
        const int accounts = connections * (1 + idleAccounts);
        std::atomic<int> next{0};
        std::atomic<bool> failed{false};
        std::vector<std::thread> registrars;
        for (int r = 0; r < connections; ++r) {
            registrars.emplace_back([&, r] {
                httplib::Client client("127.0.0.1", port);
                client.set_interface(PlayerAddress(r));
                client.set_keep_alive(true);
                Load ignored;
                for (int i = next++; i < accounts && !failed; i = next++) {
                    nlohmann::ordered_json fields;
                    fields[GameFields::N1] = 0;
                    fields[GameFields::Ver] = "bench";
                    fields[GameFields::Ts] = 0;
                    fields[GameFields::Cc] = "US";
                    const nlohmann::json reply = post(client, GamePaths::Regist, fields, ignored);
                    if (!reply.is_object() || !reply.contains(GameFields::Token)) {
                        failed = true;
                        return;
                    }
                    const std::string token = reply[GameFields::Token];
                    if (i % (1 + idleAccounts) == 0)
                        tokens[static_cast<std::size_t>(i / (1 + idleAccounts))] =
                            token.substr(token.find('.') + 1);
                }
            });
        }
        for (auto& registrar : registrars) registrar.join();
        if (failed) {
            std::cerr << "registration failed\n";
            if (serverPid > 0) kill(serverPid, SIGTERM);
            return 1;
        }
    }

    // A script measuring the parts around this program starts its measurement here, after the registrations.
    std::printf("loading over %d connections for %d s\n", connections, seconds);
    std::fflush(stdout);
    std::atomic<bool> running{true};
    std::vector<Load> loads(static_cast<std::size_t>(connections));
    std::vector<std::thread> threads;
    const double cpuBefore = serverPid > 0 ? ProcessCpuSeconds(serverPid) : 0.0;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < connections; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_interface(PlayerAddress(i));
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            Load& load = loads[static_cast<std::size_t>(i)];
            nlohmann::ordered_json fields;
            fields[GameFields::Ver] = "bench";
            fields[GameFields::Token] = tokens[static_cast<std::size_t>(i)];
            const nlohmann::json account = post(client, GamePaths::Login, fields, load);
            int level = account.is_object() ? account.value(GameFields::Level, 1) : 1;
            while (running) {
                nlohmann::ordered_json login = fields;
                post(client, GamePaths::Login, login, load);
                nlohmann::ordered_json start = fields;
                start[GameFields::RewardId] = level;
                post(client, GamePaths::CostStrength, start, load);
                nlohmann::ordered_json pass = fields;
                pass[GameFields::RewardId] = level;
                pass[GameFields::Mutiple] = 1;
                if (post(client, GamePaths::PassMission, pass, load).is_object()) ++level;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    running = false;
    for (auto& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double serverCpu = serverPid > 0 ? ProcessCpuSeconds(serverPid) - cpuBefore : 0.0;
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
    }

    std::vector<double> all;
    long failures = 0;
    for (const Load& load : loads) {
        all.insert(all.end(), load.latencies.begin(), load.latencies.end());
        failures += load.failures;
    }
    std::sort(all.begin(), all.end());
    const auto percentile = [&](double p) {
        return all.empty() ? 0.0 : all[static_cast<std::size_t>(p * (all.size() - 1))];
    };

    // What opening one body of this mix costs, measured here on one core.
    const std::string sample =
        R"({"Ver":"bench","Token":")" + tokens.front() + R"(","Ts":1800000000000,"RewardId":12,"Mutiple":1})";
    const engine::Bytes nonce(engine::AesGcm::NonceSize, 1);
    const engine::Bytes sealed = engine::AesGcm::Seal(key, nonce, engine::AsBytes(sample)).Value();
    constexpr int Opens = 200000;
    const auto aesStart = std::chrono::steady_clock::now();
    for (int i = 0; i < Opens; ++i)
        if (!engine::AesGcm::Open(key, nonce, sealed)) return 1;
    const double perOpen =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - aesStart).count() / Opens;

    const double rate = static_cast<double>(all.size()) / elapsed;
    std::printf("requests: %zu in %.2f s, %ld failed, over %d connections\n", all.size(), elapsed, failures,
                connections);
    std::printf("latency: p50 %.3f ms, p99 %.3f ms\n", percentile(0.50) * 1e3, percentile(0.99) * 1e3);
    if (serverPid == 0) {
        // Servers of their own: their CPU is not this program's to read.
        std::printf("requests/s: %.0f total\n", rate);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return failures == 0 ? 0 : 1;
    }
    const cpu_set_t serverSet = CoresOf(serverCores);
    const int cores = CPU_COUNT(&serverSet);
    std::printf("requests/s: %.0f total, %.0f per server core (%d cores), %.0f per server CPU-second\n", rate,
                rate / cores, cores, static_cast<double>(all.size()) / serverCpu);
    std::printf("server CPU: %.2f s; AES-GCM open of a %zu-byte body: %.2f us, %.1f%% of the server's CPU\n",
                serverCpu, sample.size(), perOpen * 1e6,
                100.0 * perOpen * static_cast<double>(all.size()) / serverCpu);
    std::printf("compare: openssl speed -evp aes-256-gcm\n");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return failures == 0 ? 0 : 1;
}
