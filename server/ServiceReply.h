#pragma once
// What the server answers to one request: a status, and a JSON reply or a short plain-text reason.

#include <string>

struct ServiceReply {
    int Status = 200;
    std::string Body;
    // application/json for replies, text/plain for reasons and the server time.
    std::string ContentType = "application/json";

    static ServiceReply Json(std::string body) { return {200, std::move(body), "application/json"}; }
    static ServiceReply Refusal(int status, std::string reason) {
        return {status, std::move(reason), "text/plain"};
    }
};
