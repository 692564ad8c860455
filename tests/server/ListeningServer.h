#pragma once
// The built tilematch-server on a free loopback port, on a given database and on the settings and economy
// files of a folder; the port is the one the program names in its first line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/server/ServerProgram.h"

class ListeningServer {
public:
    ListeningServer(const std::filesystem::path& folder, const std::string& database,
                    const std::string& logName)
        : program({"--listen", "127.0.0.1:0", "--database", database, "--settings",
                   (folder / "settings.json").string(), "--economy", (folder / "economy.json").string()},
                  folder / (logName + ".log")) {
        const std::string line = program.ReadLine();
        const auto colon = line.rfind(':');
        EXPECT_NE(colon, std::string::npos) << "the server said: " << line;
        if (colon != std::string::npos) port = std::stoi(line.substr(colon + 1));
    }

    void Signal(int signal) { program.Signal(signal); }

    ServerProgram program;
    int port = 0;
};
