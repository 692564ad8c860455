/*
 * Hands analytics events and attribution events to CrossAndroid, with both forms of TraceEvent
 * ending in the one that takes a JSON string, and records the player kind in static fields that
 * CrossAndroid::Update polls.
 */
#include "game/platform/AnalysisController.h"

#include "game/debug/Dbg.h"
#include "game/platform/CrossAndroid.h"
#include "game/platform/EventData.h"

void AnalysisController::TraceEvent(const std::string& eventName, const std::string& jsonStr) {
    Dbg::LogFormat("eventName is: {0},jsonStr is: {1}", eventName, jsonStr);
    CrossPlatform::CrossAndroid::Instance().LogEvent(eventName, jsonStr);
}

void AnalysisController::TraceEvent(const std::string& eventName, const EventDictionary& dic) {
    TraceEvent(eventName, ToJson(dic));
}

void AnalysisController::TraceAdjustEvent(const std::string& eventName) {
    const EventData::Dictionary& codes = EventData::EventInfoDic();
    // A name without a code is skipped silently and no event is sent.
    if (auto found = codes.find(eventName); found != codes.end())
        CrossPlatform::CrossAndroid::Instance().LogAdjustEvent(found->second);
}

void AnalysisController::OnAppsFlyerReturnStatus(std::int32_t userType) {
    UserType = userType;
    Received = true;
}

void AnalysisController::TraceLevelPass(std::int32_t level) {
    if (level > 30) {
        TraceEvent("LevelPass", EventDictionary{{"level", level}});
        return;
    }
    const std::string number = std::to_string(level);
    // Pads to two digits, so 7 gives level_07 and 12 gives level_12.
    const std::string eventName = "level_" + (number.size() < 2 ? "0" + number : number);
    TraceEvent(eventName, "");
    if (level <= 20) TraceAdjustEvent(eventName);
}

std::string AnalysisController::ToJson(const EventDictionary& dic) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // ordered_json keeps the order of insertion; a repeated key overwrites its earlier value in
    // place.
    for (const auto& [key, value] : dic) object[key] = value;
    return object.dump();
}
