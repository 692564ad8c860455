/*
 * Passes a row's edited text to the stored value's own parser and turns both kinds of refusal, a
 * false return and a format exception, into one message.
 */
#include "game/debug/CheatableData.h"

#include "game/data/StoredDataFormatError.h"
#include "game/debug/Dbg.h"

// The row keeps a pointer to the value, so the value must outlive it.
CheatableData::CheatableData(std::string displayName_, StoredData& data_)
    : content(data_.ToString()), displayName(std::move(displayName_)), data(&data_) {}

engine::Result<void> CheatableData::Modify() {
    try {
        if (!data->ResetValue(content)) {
            message = "The settings store refused " + displayName + " = \"" + content + "\"; it keeps " +
                      data->ToString();
        } else {
            message.clear();
            Dbg::Log("Cheat: " + displayName + " (" + data->Key() + ") set to " + data->ToString());
            return {};
        }
    } catch (const StoredDataFormatError& error) {
        message =
            "Not stored: " + std::string(error.what()) + "; " + displayName + " keeps " + data->ToString();
    }
    // Both refusals meet here with their message set; a stored edit has already returned.
    Dbg::LogWarning("Cheat: " + message);
    return engine::Error{message};
}
