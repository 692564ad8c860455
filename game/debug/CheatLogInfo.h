#pragma once
// The debug console's log page: every entry the host log takes while the console is installed, kept for
// the whole run (until "Clear"), counted by type and shown for the types switched on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CheatLogInfo {
public:
    enum class LogType : std::int32_t { Error, Assert, Warning, Log, Exception };

    struct LogData {
        std::string condition;
        std::string stackTrace;
        LogType logType;
        // Local time of arrival, "HH:mm:ss".
        std::string time;
    };

    // In their declared order, as the type toggles show them.
    static constexpr std::array<LogType, 5> logTypes{LogType::Error, LogType::Assert, LogType::Warning,
                                                     LogType::Log, LogType::Exception};

    CheatLogInfo() = delete;

    static const char* TypeName(LogType logType);

    // Any thread may log, so the entries are kept under a lock.
    static void AddLogCallback(std::string condition, std::string stackTrace, LogType logType);
    // Starts or stops taking the host log's entries; the error channel's as errors, the rest as logs.
    static void Subscribe();
    static void Unsubscribe();

    // A copy, since another thread may be logging meanwhile.
    static std::vector<LogData> LogDatas();
    static std::size_t Count(LogType logType);
    static void Clear();

    // The page, between a frame's NewFrame and Render.
    static void Draw();

    static inline bool showDetail = false;
    // Empty at first: the entries show once their type is switched on.
    static inline std::set<LogType> displayLogs;

private:
    static inline std::mutex mutex;
    static inline std::vector<LogData> logDatas;
    static inline std::array<std::size_t, logTypes.size()> logCountDic{};
    static inline int subscription = 0;
    static inline bool subscribed = false;
    static inline std::string stringBuilder;
};
