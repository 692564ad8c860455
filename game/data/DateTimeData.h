#pragma once
// A local date and time kept in the settings store as the text of DateTime::ToString
// ("yyyy-MM-ddTHH:mm:ss.fffffff"), which reads back to the same tick.

#include <string>
#include <string_view>

#include "game/data/DateTime.h"
#include "game/data/StoredData.h"

class DateTimeData : public StoredData {
public:
    DateTimeData(std::string key, DateTime defaultValue);

    // The default when the stored text is not a date and time.
    DateTime Value() const;
    bool SetValue(DateTime value);

    // The stored text as it is when it does not read as a date and time, so that the debug console shows
    // what needs mending instead of failing.
    std::string ToString() const override;
    // Accepts any text DateTime::Parse reads and stores it in the form above.
    bool ResetValue(std::string_view obj) override;

private:
    DateTime Parse(std::string_view text) const;

    DateTime defaultValue;
};
