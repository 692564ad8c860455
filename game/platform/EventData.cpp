/*
 * Reads the event table into a name-to-code map at the first lookup or when start-up asks.
 */
#include "game/platform/EventData.h"

#include "game/debug/Dbg.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "game/platform/EventInfo.h"

const EventData::Dictionary& EventData::EventInfoDic() {
    if (!loaded) LoadEventInfo();
    return eventInfoDic;
}

void EventData::LoadEventInfo() {
    // Set before the read, so a table that fails is not read and logged again at each lookup.
    loaded = true;
    eventInfoDic.clear();
    auto rows = XlsxJsonStructureLoader::Load<XlsxInfo::EventInfo>();
    if (!rows) {
        Dbg::LogError("EventData: " + rows.ErrorMessage());
        return;
    }
    // Filled aside and moved in at the end, so a duplicate name leaves no half-filled map.
    Dictionary read;
    for (const XlsxInfo::EventInfo& row : rows.Value()) {
        if (!read.emplace(row.eventName, row.eventCode).second) {
            Dbg::LogError("EventData: the event table names " + row.eventName +
                          " twice; no attribution event is sent");
            return;
        }
    }
    eventInfoDic = std::move(read);
}
