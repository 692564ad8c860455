// Values in the settings store, which a player can edit: byte 0 picks a kind of stored value (and whether
// the text is stored as it is or given to the debug console's ResetValue), the rest is the stored text.
// Each kind then reads, shows and changes its value as the game does; a text that does not read must
// give the value's default or a StoredDataFormatError, never another failure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/MemoryStore.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/data/BoolData.h"
#include "game/data/DateTimeData.h"
#include "game/data/DictionaryData.h"
#include "game/data/IntData.h"
#include "game/data/ListData.h"
#include "game/data/LongData.h"
#include "game/data/PlayerData.h"
#include "game/data/StoredDataFormatError.h"

namespace {

void Exercise(IntData& value) {
    static_cast<void>(value.SetValue(value.Value() + (value.Value() < 0 ? 1 : -1)));
}
void Exercise(LongData& value) {
    static_cast<void>(value.SetValue(value.Value() + (value.Value() < 0 ? 1 : -1)));
}
void Exercise(BoolData& value) {
    static_cast<void>(value.SetValue(!value.Value()));
}
void Exercise(DateTimeData& value) {
    static_cast<void>(value.SetValue(value.Value()));
}
template <class T>
void Exercise(ListData<T>& value) {
    const std::size_t count = value.Count();
    if (count > 0) {
        static_cast<void>(value.Contains(value[count - 1]));
        static_cast<void>(value.Remove(value[0]));
    }
    static_cast<void>(value.Add(T{}));
}
template <class TKey, class TValue>
void Exercise(DictionaryData<TKey, TValue>& value) {
    for (const TKey& key : value.Keys()) {
        TValue found{};
        static_cast<void>(value.TryGetValue(key, found));
    }
    static_cast<void>(value.Set(TKey{}, TValue{}));
}

template <class Value>
void Fuzz(engine::MemoryStore& store, Value& value, std::string_view text, bool throughConsole) {
    if (throughConsole) {
        try {
            static_cast<void>(value.ResetValue(text));
        } catch (const StoredDataFormatError&) {
        }
    } else {
        store.SetString(value.Key(), text);
    }
    static_cast<void>(value.ToString());
    Exercise(value);
    static_cast<void>(value.ToString());
}

}  // namespace

FUZZ_TARGET(StoredValuesFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    engine::MemoryStore store;
    StoredData::SetStore(&store);
    const std::size_t choice = input.Choice(18);
    const bool throughConsole = (choice & 1) != 0;
    const std::string_view text = input.AfterChoice();
    switch (choice >> 1) {
        case 0:
            Fuzz(store, PlayerData::CurLevelId, text, throughConsole);
            break;
        case 1:
            Fuzz(store, PlayerData::UndoCount, text, throughConsole);
            break;
        case 2:
            Fuzz(store, PlayerData::CoinCount, text, throughConsole);
            break;
        case 3:
            Fuzz(store, PlayerData::IsRated, text, throughConsole);
            break;
        case 4:
            Fuzz(store, PlayerData::LastWatchBoxVideo, text, throughConsole);
            break;
        case 5: {
            ListData<int> list{"FuzzIntList"};
            Fuzz(store, list, text, throughConsole);
            break;
        }
        case 6: {
            ListData<std::string> list{"FuzzTextList"};
            Fuzz(store, list, text, throughConsole);
            break;
        }
        case 7: {
            DictionaryData<std::string, int> dictionary{"FuzzTextDictionary"};
            Fuzz(store, dictionary, text, throughConsole);
            break;
        }
        default: {
            DictionaryData<int, std::int64_t> dictionary{"FuzzNumberDictionary"};
            Fuzz(store, dictionary, text, throughConsole);
            break;
        }
    }
    StoredData::SetStore(nullptr);
    return 0;
}
