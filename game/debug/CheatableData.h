#pragma once
// One row of the debug console's player-data page: a persisted value under its display name, the text
// being edited for it, and what became of the last edit.

#include <string>

#include "engine/core/Result.h"
#include "game/data/StoredData.h"

class CheatableData {
public:
    // The edit starts from the value's current text.
    CheatableData(std::string displayName, StoredData& data);

    const std::string& DisplayName() const { return displayName; }
    StoredData& Data() const { return *data; }

    // Stores `content` through the value's ResetValue. A text that is not a value of its type, or a
    // store that refuses the write, leaves the stored value as it was and says why; both are logged.
    engine::Result<void> Modify();

    std::string content;
    // Why the last edit was refused; empty once one is stored.
    std::string message;

private:
    std::string displayName;
    StoredData* data;
};
