/*
 * Writes an nginx configuration that spreads requests over the given loopback ports, runs nginx as
 * a child process and offers callers one port in front of them. Start picks that port, writes the
 * configuration into the caller's folder, spawns the program and polls with Accepts until the port
 * answers. The returned object owns the child, and its destructor stops nginx and waits for it, so
 * the folder must outlive the object. A child that does not start or answer yields nullptr, so
 * callers need a way to go on without it.
 */
#pragma once
// Debian's nginx in front of the test's server processes on loopback, round robin, as deploy/ runs it; a
// test without nginx installed says so and talks to the processes directly.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class NginxBalancer {
public:
    static constexpr const char* Program = "/usr/sbin/nginx";

    // nullptr when nginx is not installed or would not start; `folder` keeps its configuration and logs.
    static std::unique_ptr<NginxBalancer> Start(const std::filesystem::path& folder,
                                                const std::vector<int>& ports) {
        if (!std::filesystem::exists(Program)) return nullptr;
        std::unique_ptr<NginxBalancer> balancer(new NginxBalancer);
        balancer->port = FreePort();
        const std::filesystem::path temp = folder / "nginx";
        std::filesystem::create_directories(temp);
        // Under root the workers run as nobody, and write their temporary files here.
        std::filesystem::permissions(temp, std::filesystem::perms::all);
        std::ofstream config(folder / "nginx.conf");
        config << "worker_processes 1;\nerror_log " << (folder / "nginx-error.log").string() << " warn;\npid "
               << (folder / "nginx.pid").string() << ";\nevents { worker_connections 1024; }\nhttp {\n"
               << "  access_log off;\n";
        // The temporary folders are all moved under temp, because the built-in locations may be
        // ones the test's user cannot write.
        for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            config << "  " << kind << "_temp_path " << (temp / kind).string() << ";\n";
        config << "  upstream servers {\n";
        for (int server : ports) config << "    server 127.0.0.1:" << server << ";\n";
        // Connections to the processes are reused only with HTTP/1.1 and an emptied Connection
        // header, so keepalive depends on both proxy settings below.
        config << "    keepalive 16;\n  }\n  server {\n    listen 127.0.0.1:" << balancer->port << ";\n"
               << "    location / { proxy_pass http://servers; proxy_http_version 1.1; "
               << "proxy_set_header Connection \"\"; proxy_set_header X-Real-IP $remote_addr; }\n  }\n}\n";
        // Closing flushes the text; nginx could otherwise read a partial configuration.
        config.close();
        // With "daemon off;" nginx stays the spawned process itself, so pid remains the one to
        // signal and wait for.
        std::vector<std::string> arguments = {
            Program, "-p", folder.string(), "-c", (folder / "nginx.conf").string(), "-g", "daemon off;"};
        std::vector<char*> argv;
        // These pointers lead into arguments, which must stay unchanged until posix_spawn has
        // returned.
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (folder / "nginx.out").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        const int spawned = posix_spawn(&balancer->pid, Program, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return nullptr;
        // Ready once it accepts a connection; a configuration it refuses ends it instead.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (Accepts(balancer->port)) return balancer;
            if (waitpid(balancer->pid, nullptr, WNOHANG) == balancer->pid) {
                // The child is reaped and its number may be given to another process; 0 keeps the
                // destructor from signalling it.
                balancer->pid = 0;
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // After 100 tries 50 ms apart, about five seconds, giving up destroys balancer, whose
        // destructor stops the child.
        return nullptr;
    }

    ~NginxBalancer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        // Blocks until nginx has exited, so no zombie is left and the master no longer uses the
        // folder.
        waitpid(pid, nullptr, 0);
    }
    NginxBalancer(const NginxBalancer&) = delete;
    NginxBalancer& operator=(const NginxBalancer&) = delete;

    int port = 0;

private:
    NginxBalancer() = default;

    // Binds with port 0, so the kernel picks an unused loopback port, reads the choice back and
    // closes the socket so that nginx can bind it. Gives 0 when either call fails.
    static int FreePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int found = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            found = ntohs(address.sin_port);
        close(s);
        return found;
    }

    static bool Accepts(int port) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return connected;
    }

    // The nginx master process, or 0 when there is none to stop.
    pid_t pid = 0;
};
