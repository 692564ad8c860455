#include "game/localization/LanguageData.h"

#include "game/debug/Dbg.h"
#include "game/localization/Extensions.h"

std::string LanguageData::ConvertCashToLanguage(int cashCount) {
    switch (curLanguage) {
        case Language::Korean:
            // Won are cents × 10: the digits with a zero appended, which never overflows.
            return "₩" + std::to_string(cashCount) + (cashCount >= 1 ? "0" : "");
        case Language::Japanese:
            return "¥" + std::to_string(cashCount);
        case Language::English:
            return Extensions::ToCashString(cashCount, true);
        default:
            Dbg::LogErrorFormat("LanguageInfo doesn't have language:{0}", ToString(curLanguage));
            return std::to_string(cashCount);
    }
}
