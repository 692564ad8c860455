// tilematch-server: the game server and the time server in one program, and the operator's
// withdrawal commands.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/log/Log.h"
#include "server/EconomyRules.h"
#include "server/GameServer.h"
#include "server/GameService.h"
#include "server/ServerSettings.h"
#include "server/StoreAddress.h"
#include "server/SystemClock.h"
#include "server/WithdrawalDesk.h"

namespace {

const char* StateName(Withdrawal::State state) {
    switch (state) {
        case Withdrawal::State::Paid:
            return "paid";
        case Withdrawal::State::Rejected:
            return "rejected";
        // Leaves the switch for the shared return below. Without a default label, a compiler can
        // warn when a new state is added and not handled here.
        case Withdrawal::State::Pending:
            break;
    }
    return "pending";
}

// Formats a Unix time in milliseconds as UTC. The division drops the fraction, so 1999 becomes
// 1970-01-01T00:00:01Z.
std::string UtcText(std::int64_t milliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    // The reentrant form fills the caller's own struct instead of a static one shared between
    // threads.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// A payout detail as one column of the listing: the server refuses control characters in new requests, and
// any that an older record holds are shown escaped, so no record can break the columns or drive the terminal.
std::string Column(const std::string& text) {
    std::string shown;
    for (char c : text) {
        // Plain char may be signed, and then the bytes of a UTF-8 name from 0x80 up would be
        // negative, pass the test for being below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // A backslash, an x, two hex digits and the terminator need five bytes; a tab comes
            // out as \x09.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown.push_back(c);
        }
    }
    return shown;
}

// The operator reads the payout details here, on the terminal; they never go to the log.
int ListWithdrawals(WithdrawalDesk& desk) {
    engine::Result<std::vector<Withdrawal>> all = desk.List();
    if (!all) {
        std::cerr << all.ErrorMessage() << "\n";
        return 1;
    }
    std::cout << "id\taccount\tamount\tstate\ttime\tchannel\tpayout account\tholder\te-mail\n";
    for (const Withdrawal& w : all.Value())
        std::cout << w.Id << "\t" << w.AccountId << "\t" << w.Amount << "\t" << StateName(w.Status) << "\t"
                  << UtcText(w.CreatedMilliseconds) << "\t" << Column(w.Channel) << "\t"
                  << Column(w.PayoutAccount) << "\t" << Column(w.Holder) << "\t" << Column(w.Email) << "\n";
    return 0;
}

// Splits at the last colon, so an IPv6 host keeps its own: "[::1]:8080" gives the host "::1" and
// port 8080. An empty host, a missing port or a port outside 0 to 65535 gives nullopt.
std::optional<std::pair<std::string, int>> SplitListen(const std::string& listen) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    try {
        std::size_t used = 0;
        const int port = std::stoi(listen.substr(colon + 1), &used);
        // stoi stops at the first character that is not a digit, so the count must cover the whole
        // tail: for "80x" it is 2 of 3 and the address is refused.
        if (used != listen.size() - colon - 1 || port < 0 || port > 65535) return std::nullopt;
        std::string host = listen.substr(0, colon);
        // The brackets only set an IPv6 address apart from the port and are not part of the host.
        // The size check keeps "[]" from turning into an empty host.
        if (host.size() > 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        return std::pair{host, port};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Runs the server until a stop signal arrives. Returns 2 for options that do not make sense, 1
// when the settings, the economy or the server itself fail to load or start, and 0 after a stop by
// signal.
int Serve(GameStore& store, const std::string& listen, const std::filesystem::path& settingsFile,
          const std::filesystem::path& economyFile, const std::filesystem::path& tlsCert,
          const std::filesystem::path& tlsKey, const std::string& trustedProxy) {
    const auto address = SplitListen(listen);
    if (!address) {
        std::cerr << "--listen must be ADDR:PORT\n";
        return 2;
    }
    // Either both files are given, for HTTPS, or neither, for plain HTTP.
    if (tlsCert.empty() != tlsKey.empty()) {
        std::cerr << "--tls-cert and --tls-key go together\n";
        return 2;
    }
    engine::Result<engine::Bytes> key = ServerSettings::LoadBodyKey(settingsFile);
    if (!key) {
        std::cerr << key.ErrorMessage() << "\n";
        return 1;
    }
    engine::Result<EconomyRules> economy =
        economyFile.empty() ? EconomyRules::Default() : EconomyRules::Load(economyFile);
    if (!economy) {
        std::cerr << economy.ErrorMessage() << "\n";
        return 1;
    }
    // The server's threads inherit this mask, so the stop signals reach only the wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before GameServer::Start, because a thread copies the mask of its creator at the
    // moment it is created. sigwait needs the signals blocked as well, since otherwise their
    // default action would end the process without Stop being called.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection that the peer has closed raises SIGPIPE, which ends the process by
    // default. Ignored, it leaves the write to fail with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    // Locals are destroyed in reverse order, so the server goes before the service it was started
    // with, and the service before its clock. Keep the declarations in this order.
    SystemClock clock;
    GameService service(store, std::move(economy.Value()), std::move(key.Value()), clock);
    std::optional<GameServer::Tls> tls;
    if (!tlsCert.empty()) tls = GameServer::Tls{tlsCert, tlsKey};
    engine::Result<std::unique_ptr<GameServer>> server =
        GameServer::Start(service, address->first, address->second, tls, trustedProxy);
    if (!server) {
        std::cerr << server.ErrorMessage() << "\n";
        return 1;
    }
    // Scripts and tests that ask for port 0 learn the port from this line.
    std::cout << "listening on " << (tls ? "https" : "http") << "://" << address->first << ":"
              << server.Value()->Port() << std::endl;
    int signal = 0;
    // Parks the main thread here; sigwait takes the pending signal and returns its number without
    // a handler having to run.
    sigwait(&stopSignals, &signal);
    engine::Log::Info("stopping on signal " + std::to_string(signal));
    server.Value()->Stop();
    return 0;
}

}  // namespace

// Sets the defaults, lets the command line overwrite them, opens the store and then either serves
// or carries out one withdrawal command. Failures are told on stderr, and the exit code is
// nonzero.
int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:8080";
    std::string database = "sqlite:tilematch-server.db";
    std::filesystem::path settingsFile = "settings.json";
    std::filesystem::path economyFile;
    std::filesystem::path tlsCert;
    std::filesystem::path tlsKey;
    std::string trustedProxy;
    // Shared by mark-paid and reject, which both bind their id argument to it.
    std::int64_t withdrawalId = 0;

    engine::CommandLine line("The game server and time server of the tile-match game.");
    line.Add("--listen", listen,
             "address and port to serve on (port 0: any free one; default 127.0.0.1:8080)")
        .TypeName("ADDR:PORT");
    line.Add("--database", database,
             "where accounts and withdrawals are kept (default sqlite:tilematch-server.db)")
        .TypeName("sqlite:PATH");
    line.Add("--settings", settingsFile,
             "the game's settings file, whose BodyKey opens request bodies (default settings.json)")
        .TypeName("FILE");
    line.Add("--economy", economyFile, "the economy file (default: the one built in)").TypeName("FILE");
    line.Add("--tls-cert", tlsCert, "certificate chain in PEM, to serve HTTPS").TypeName("FILE");
    line.Add("--tls-key", tlsKey, "the certificate's private key in PEM").TypeName("FILE");
    line.Add("--trusted-proxy", trustedProxy,
             "the load balancer's address; its requests are limited by the player's address in X-Real-IP")
        .TypeName("ADDR");
    engine::CommandLine& withdrawals =
        line.AddSubcommand("withdrawals", "Handle the players' withdrawal requests");
    withdrawals.RequireSubcommand();
    engine::CommandLine& list =
        withdrawals.AddSubcommand("list", "Print every withdrawal with its payout details");
    engine::CommandLine& markPaid =
        withdrawals.AddSubcommand("mark-paid", "Record that a withdrawal was paid out");
    markPaid.Add("id", withdrawalId, "the withdrawal's id").Required();
    engine::CommandLine& reject =
        withdrawals.AddSubcommand("reject", "Refuse a withdrawal and return its money");
    reject.Add("id", withdrawalId, "the withdrawal's id").Required();
    line.Footer("Options go before the subcommand: tilematch-server --database sqlite:PATH withdrawals list");
    // A value here is the exit code of a run that ends with parsing; without one, the variables
    // above hold the options.
    if (std::optional<int> exit = line.Parse(argc, argv)) return *exit;

    // Opened before the command is looked at, since serving and the withdrawal commands both work
    // on this store. It is owned here and so outlives Serve and the desk.
    engine::Result<std::unique_ptr<GameStore>> store = StoreAddress::Open(database);
    if (!store) {
        std::cerr << store.ErrorMessage() << "\n";
        return 1;
    }
    if (!withdrawals.Chosen())
        return Serve(*store.Value(), listen, settingsFile, economyFile, tlsCert, tlsKey, trustedProxy);

    WithdrawalDesk desk(*store.Value());
    if (list.Chosen()) return ListWithdrawals(desk);
    // By now the command is not list, so whatever is not mark-paid is run as a reject. A new
    // subcommand needs its own branch above this line.
    engine::Result<void> done = markPaid.Chosen() ? desk.MarkPaid(withdrawalId) : desk.Reject(withdrawalId);
    if (!done) {
        std::cerr << done.ErrorMessage() << "\n";
        return 1;
    }
    std::cout << "withdrawal " << withdrawalId
              << (markPaid.Chosen() ? " is paid\n" : " is rejected, its money returned\n");
    return 0;
}
