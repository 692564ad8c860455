#pragma once
// The game server's registration reply: the login reply plus the new account's Token, "<id>.<token>".

#include <string>

#include "engine/json/Json.h"

#include "game/data/LoginInfo.h"

namespace HttpInfo {

struct RegisterInfo : LoginInfo {
    std::string Token;

    friend void from_json(const nlohmann::json& json, RegisterInfo& info) {
        json.get_to(static_cast<LoginInfo&>(info));
        info.Token = json.value("Token", info.Token);
    }
};

}  // namespace HttpInfo
