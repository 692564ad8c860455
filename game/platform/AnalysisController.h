#pragma once
// Where the game reports its analytics events. Until the platform layer sends them on, each event is
// written to the log, so play sessions still show what would have been reported.

#include <string>

class AnalysisController {
public:
    AnalysisController() = delete;

    static void TraceEvent(const std::string& eventName, const std::string& eventValue);
};
