#include "game/platform/AnalysisController.h"

#include "game/debug/Dbg.h"

void AnalysisController::TraceEvent(const std::string& eventName, const std::string& eventValue) {
    Dbg::Log("analytics: " + eventName + (eventValue.empty() ? "" : " " + eventValue));
}
