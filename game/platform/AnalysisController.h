#pragma once
// Sends the game's named analytics events with their JSON payloads and its attribution events by code, and
// keeps the attribution status (the player kind) that the loading screen waits for.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

class AnalysisController {
public:
    // A payload's keys and values, sent in this order.
    using EventDictionary = std::vector<std::pair<std::string, nlohmann::json>>;

    // The player kind with the fewest promises: no strength, no cash economy.
    static constexpr std::int32_t OrganicUserType = 1;

    AnalysisController() = delete;

    static inline bool Received = false;
    static inline std::int32_t UserType = 0;

    static void TraceEvent(const std::string& eventName, const std::string& jsonStr);
    static void TraceEvent(const std::string& eventName, const EventDictionary& dic);
    // Only for names the event table gives a code.
    static void TraceAdjustEvent(const std::string& eventName);
    static void OnAppsFlyerReturnStatus(std::int32_t userType);
    // The win screen's report: "level_01" ... "level_30" without payload (the first twenty also as
    // attribution events), then "LevelPass" with the level.
    static void TraceLevelPass(std::int32_t level);

    static std::string ToJson(const EventDictionary& dic);
};
