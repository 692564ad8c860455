#pragma once
// The built tilematch-server run as a process of its own, the way an operator or a service manager runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

class ServerProgram {
public:
    struct Finished {
        int exitCode = -1;
        std::string output;
    };

    // Starts the program with `arguments`; its standard output is read by the methods below and its
    // standard error appended to `errorLog`.
    ServerProgram(std::vector<std::string> arguments, const std::filesystem::path& errorLog) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        arguments.insert(arguments.begin(), TILEMATCH_SERVER_PROGRAM);
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid, TILEMATCH_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output = out[0];
    }
    ~ServerProgram() {
        Signal(SIGTERM);
        if (output >= 0) close(output);
    }
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    // The next line the program printed, without its line break.
    std::string ReadLine() {
        std::string line;
        char c;
        while (read(output, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }

    // Waits for the program to end by itself.
    Finished Wait() {
        Finished finished;
        char buffer[4096];
        ssize_t got;
        while ((got = read(output, buffer, sizeof buffer)) > 0)
            finished.output.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
        finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return finished;
    }

    void Signal(int signal) {
        if (pid <= 0) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

private:
    pid_t pid = 0;
    int output = -1;
};
