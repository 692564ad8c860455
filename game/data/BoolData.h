#pragma once
// A flag kept in an integer cell of the settings store: 1 for true and 0 for false are written, and any
// number above 0 reads as true.

#include <string>
#include <string_view>

#include "game/data/StoredData.h"

class BoolData : public StoredData {
public:
    BoolData(std::string key, bool defaultValue);

    bool Value() const;
    bool SetValue(bool value);

    // "True" or "False".
    std::string ToString() const override;
    // Only the text "0" stores false; every other text, "false" included, stores true.
    bool ResetValue(std::string_view obj) override;

private:
    bool defaultValue;
};
