#pragma once
// One row of the event table: an analytics event name and the code its attribution event is sent under.

#include <string>

#include "engine/json/Json.h"

namespace XlsxInfo {

struct EventInfo {
    std::string eventName;
    std::string eventCode;

    bool operator==(const EventInfo&) const = default;

    EventInfo Clone() const { return *this; }

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EventInfo, eventName, eventCode)
};

}  // namespace XlsxInfo
