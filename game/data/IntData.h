#pragma once
// A 32-bit whole number kept in an integer cell of the settings store.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/StoredData.h"

class IntData : public StoredData {
public:
    IntData(std::string key, std::int32_t defaultValue);

    std::int32_t Value() const;
    bool SetValue(std::int32_t value);

    std::string ToString() const override;
    bool ResetValue(std::string_view obj) override;

private:
    std::int32_t defaultValue;
};
