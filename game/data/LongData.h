#pragma once
// A 64-bit whole number kept as decimal text in the settings store, since the store's integer cells hold
// only 32 bits.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/StoredData.h"

class LongData : public StoredData {
public:
    LongData(std::string key, std::int64_t defaultValue);

    // The default when the stored text is not a whole number.
    std::int64_t Value() const;
    bool SetValue(std::int64_t value);

    // The stored text as it is when it does not read as a number, so that the debug console shows what
    // needs mending instead of failing.
    std::string ToString() const override;
    bool ResetValue(std::string_view obj) override;

private:
    std::int64_t defaultValue;
};
