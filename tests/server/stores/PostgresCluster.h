#pragma once
// A PostgreSQL cluster of the test binary's own, in a temporary folder and reached through a socket there:
// started on first use, stopped and removed when the binary ends. The cluster refuses to run as root, so a
// root test run starts it as the postgres (or nobody) user.

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class PostgresCluster {
public:
    // The binary's cluster, or nullptr (with Absence() saying why) where PostgreSQL is not installed or
    // would not start.
    static PostgresCluster* Shared() {
        static PostgresCluster cluster;
        return cluster.running ? &cluster : nullptr;
    }
    static const std::string& Absence() { return Shared(), absence(); }

    ~PostgresCluster() {
        if (running)
            Run({(bin / "pg_ctl").string(), "-D", (folder / "data").string(), "-m", "immediate", "-w",
                 "stop"});
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // The address of a new, empty database of its own for one test.
    std::string NewDatabase() {
        const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++databases);
        pqxx::connection admin(Address("postgres"));
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
        return Address(name);
    }

    std::string Address(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + folder.string() + "&port=" + std::to_string(Port) +
               "&user=tilematch";
    }

private:
    // The socket lives in the cluster's own folder, so any port number is free there.
    static constexpr int Port = 5432;

    static std::string& absence() {
        static std::string text;
        return text;
    }

    PostgresCluster() {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
            if (std::filesystem::exists(version.path() / "bin" / "initdb"))
                found.push_back(version.path() / "bin");
        if (found.empty()) {
            absence() =
                "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); scripts/setup installs "
                "it";
            return;
        }
        std::sort(found.begin(), found.end());
        bin = found.back();
        char pattern[] = "/tmp/tilematch-pg-XXXXXX";
        if (!mkdtemp(pattern)) {
            absence() = "cannot make a folder for the PostgreSQL cluster";
            return;
        }
        folder = pattern;
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (!user) user = getpwnam("nobody");
            if (!user || chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
                absence() = "running as root, and no unprivileged user can own the PostgreSQL cluster";
                return;
            }
            asUser = user->pw_name;
        }
        const std::string data = (folder / "data").string();
        // Nothing here outlives the binary, so the cluster skips syncing to disk.
        if (Run({(bin / "initdb").string(), "-D", data, "-A", "trust", "-U", "tilematch", "--no-sync"}) !=
            0) {
            absence() = "initdb failed; see " + (folder / "cluster.log").string();
            return;
        }
        const std::string options = "-k " + folder.string() + " -p " + std::to_string(Port) +
                                    " -c listen_addresses='' -c fsync=off -c max_connections=200";
        if (Run({(bin / "pg_ctl").string(), "-D", data, "-l", (folder / "server.log").string(), "-o", options,
                 "-w", "start"}) != 0) {
            absence() = "the PostgreSQL cluster would not start; see " + (folder / "server.log").string();
            return;
        }
        running = true;
    }

    // Runs a PostgreSQL program (as the unprivileged user under root), its output into cluster.log.
    int Run(std::vector<std::string> command) const {
        if (!asUser.empty()) command.insert(command.begin(), {"/usr/sbin/runuser", "-u", asUser, "--"});
        const std::string log = (folder / "cluster.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& argument : command) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path bin;
    std::filesystem::path folder;
    std::string asUser;
    bool running = false;
    int databases = 0;
};
