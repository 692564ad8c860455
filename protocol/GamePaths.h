#pragma once
// The addresses of the game server and the time server, as paths below their base addresses.

#include <array>
#include <string_view>

class GamePaths {
public:
    // The time server's answer: plain decimal Unix seconds, asked with an empty, unsealed body.
    static constexpr std::string_view ServerTime = "/ctime";

    static constexpr std::string_view Regist = "/pavo/register";
    static constexpr std::string_view Login = "/pavo/login";
    static constexpr std::string_view CostStrength = "/pavo/gonext";
    static constexpr std::string_view QueryStrength = "/pavo/strength";
    static constexpr std::string_view WatchVideoEarnStrength = "/pavo/strength/adv";
    static constexpr std::string_view PassMission = "/pavo/reward";
    static constexpr std::string_view Withdraw = "/pavo/goods/20";
    static constexpr std::string_view Interstitial = "/pavo/adi";
    static constexpr std::string_view Wheel = "/pavo/spin";

    // Every path whose body is sealed.
    static constexpr std::array<std::string_view, 9> Sealed = {
        Regist,      Login,    CostStrength, QueryStrength, WatchVideoEarnStrength,
        PassMission, Withdraw, Interstitial, Wheel};
};
