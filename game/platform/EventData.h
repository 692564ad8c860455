#pragma once
// The attribution event code of each analytics event name that has one, from the event table.

#include <map>
#include <string>

class EventData {
public:
    using Dictionary = std::map<std::string, std::string, std::less<>>;

    EventData() = delete;

    // Read from the package on first use. A table that cannot be read, or that names an event twice, is
    // logged and leaves the map empty: no attribution event is sent then, and nothing else is lost.
    static const Dictionary& EventInfoDic();
    // Reads the table again, for start-up once the package folder and the resource key are set.
    static void LoadEventInfo();

private:
    static inline Dictionary eventInfoDic;
    static inline bool loaded = false;
};
