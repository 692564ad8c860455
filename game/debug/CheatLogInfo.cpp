/*
 * Collects the host log's entries and shows them filtered by type. Subscribe routes each entry
 * through AddLogCallback, which stamps it with the local time, stores it and counts it; Draw reads
 * the same list and counts on the console's side. One non-recursive mutex guards both, so code
 * that holds it must not call Count, Clear, LogDatas or AddLogCallback.
 */
#include "game/debug/CheatLogInfo.h"

#include <imgui.h>

#include <chrono>
#include <ctime>
#include <string_view>

#include "engine/log/Log.h"

namespace {

std::string LocalClockText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's own buffer; localtime shares one between threads, and any
    // thread may log.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

ImVec4 LogColour(CheatLogInfo::LogType logType) {
    switch (logType) {
        case CheatLogInfo::LogType::Error:
        case CheatLogInfo::LogType::Assert:
        case CheatLogInfo::LogType::Exception:
            return {1, 0, 0, 1};
        case CheatLogInfo::LogType::Warning:
            return {1, 0.92f, 0.016f, 1};
        case CheatLogInfo::LogType::Log:
            break;
    }
    return {1, 1, 1, 1};
}

}  // namespace

const char* CheatLogInfo::TypeName(LogType logType) {
    switch (logType) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void CheatLogInfo::AddLogCallback(std::string condition, std::string stackTrace, LogType logType) {
    // Built before the lock is taken, so other threads wait only for the push and the count.
    LogData entry{std::move(condition), std::move(stackTrace), logType, LocalClockText()};
    std::lock_guard lock(mutex);
    logDatas.push_back(std::move(entry));
    // The enum's values run from 0 to 4 in the order of logTypes, so they index the counts
    // directly.
    ++logCountDic[static_cast<std::size_t>(logType)];
}

void CheatLogInfo::Subscribe() {
    // A second subscription would record every entry twice and lose the first one's handle.
    if (subscribed) return;
    // The host log keeps no stack traces.
    subscription = engine::Log::Subscribe([](engine::LogChannel channel, std::string_view text) {
        AddLogCallback(std::string(text), {},
                       channel == engine::LogChannel::Error ? LogType::Error : LogType::Log);
    });
    subscribed = true;
}

void CheatLogInfo::Unsubscribe() {
    if (!subscribed) return;
    engine::Log::Unsubscribe(subscription);
    subscribed = false;
}

std::vector<CheatLogInfo::LogData> CheatLogInfo::LogDatas() {
    std::lock_guard lock(mutex);
    return logDatas;
}

std::size_t CheatLogInfo::Count(LogType logType) {
    std::lock_guard lock(mutex);
    return logCountDic[static_cast<std::size_t>(logType)];
}

void CheatLogInfo::Clear() {
    std::lock_guard lock(mutex);
    logDatas.clear();
    logCountDic.fill(0);
}

void CheatLogInfo::Draw() {
    // Clear takes the lock itself, as Count does below, so Draw must not hold it yet.
    if (ImGui::Button("Clear", ImVec2(0, ImGui::GetFrameHeight()))) Clear();
    ImGui::SameLine();
    ImGui::Checkbox("是否显示详情", &showDetail);

    const float toggleRowHeight = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ScrollbarSize;
    ImGui::BeginChild("LogTypes", ImVec2(0, toggleRowHeight), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (LogType logType : logTypes) {
        bool shown = displayLogs.contains(logType);
        const std::string label =
            std::string(TypeName(logType)) + "[" + std::to_string(Count(logType)) + "] ";
        if (ImGui::Checkbox((label + "##" + TypeName(logType)).c_str(), &shown)) {
            if (shown)
                displayLogs.insert(logType);
            else
                displayLogs.erase(logType);
        }
        ImGui::SameLine();
    }
    // Ends the line that the SameLine after the last toggle left open.
    ImGui::NewLine();
    ImGui::EndChild();

    ImGui::BeginChild("LogEntries", ImVec2(0, 0), true);
    // Held until Draw returns, which also covers the shared stringBuilder. Logging from inside
    // this loop would come back to AddLogCallback and block on the same mutex.
    std::lock_guard lock(mutex);
    for (const LogData& entry : logDatas) {
        if (!displayLogs.contains(entry.logType)) continue;
        stringBuilder.clear();
        stringBuilder.append(entry.time).append(" [").append(entry.condition).append("] ");
        if (showDetail && !entry.stackTrace.empty())
            stringBuilder.append("stackTrace: [").append(entry.stackTrace).append("] \n");
        ImGui::PushStyleColor(ImGuiCol_Text, LogColour(entry.logType));
        // The text goes in as an argument, so a percent sign in a log entry is not read as a
        // format.
        ImGui::TextWrapped("%s", stringBuilder.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::EndChild();
}
