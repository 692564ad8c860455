#pragma once
// Messages for a named object's method, sent from any thread (the platform layer's callbacks) and
// delivered on the main thread at the start of the next frame.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HostMessage {
    std::string objectName;
    std::string methodName;
    std::string text;
};

class HostMessageQueue {
public:
    void SendMessage(std::string objectName, std::string methodName, std::string text);
    std::vector<HostMessage> TakeAll();

private:
    std::mutex mutex;
    std::vector<HostMessage> messages;
};

}  // namespace engine
