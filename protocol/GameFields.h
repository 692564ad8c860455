/*
 * Gives the code that writes requests and the code that reads replies one shared set of key names,
 * so that a mistyped constant fails to compile where a mistyped string would just miss its key.
 * The strings are the wire format: a constant can be renamed, but its value cannot change on one
 * side alone.
 */
#pragma once
// The JSON keys of the sealed request bodies and of the game server's replies, letter for letter.

class GameFields {
public:
    // Request fields.
    static constexpr const char* Ver = "Ver";
    static constexpr const char* Token = "Token";
    static constexpr const char* Ts = "Ts";
    static constexpr const char* N1 = "N1";
    static constexpr const char* Cc = "Cc";
    static constexpr const char* RewardId = "RewardId";
    // Spelled differently from Multiple in the replies; the two are separate keys and must not be
    // merged.
    static constexpr const char* Mutiple = "Mutiple";
    static constexpr const char* Avth = "Avth";
    static constexpr const char* GCount = "GCount";
    static constexpr const char* Account = "Account";
    static constexpr const char* AccountName = "AccountName";
    static constexpr const char* Email = "Email";
    static constexpr const char* AccountCom = "AccountCom";

    // Account replies (registration and login).
    static constexpr const char* Level = "Level";
    static constexpr const char* Usd = "Usd";
    static constexpr const char* Strength = "Strength";
    // The trailing underscore is what tells this key from Strength on the wire;
    // RecoverMilliseconds differs from Milliseconds in the same way.
    static constexpr const char* MaxStrength = "Strength_";
    static constexpr const char* Milliseconds = "Milliseconds";
    static constexpr const char* RecoverMilliseconds = "Milliseconds_";
    static constexpr const char* DailyADStrength = "DailyADStrength";
    static constexpr const char* AdvStrength = "AdvStrength";
    static constexpr const char* Dayth = "Dayth";
    static constexpr const char* Days = "Days";
    static constexpr const char* LvRwd = "LvRwd";
    static constexpr const char* NowTime = "NowTime";
    static constexpr const char* SId = "SId";
    static constexpr const char* SThis = "SThis";
    static constexpr const char* SAmount = "SAmount";
    static constexpr const char* SType = "SType";
    static constexpr const char* SMultiple = "SMultiple";
    static constexpr const char* SIndex = "SIndex";

    // A reward offer, inside LvRwd and Rwd, and the wheel reply.
    static constexpr const char* Rwd = "Rwd";
    static constexpr const char* Id = "Id";
    static constexpr const char* This = "This";
    static constexpr const char* Type = "Type";
    static constexpr const char* Amount = "Amount";
    static constexpr const char* Multiple = "Multiple";
    static constexpr const char* Need = "Need";
    // LevelOffer has a field of this name: the nearest cash level at or after the offer's own, 0
    // when none is left.
    static constexpr const char* Next = "Next";
    static constexpr const char* Index = "Index";
};
