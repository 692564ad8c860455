/*
 * Appends messages under a lock and hands over the whole batch in order.
 */
#include "engine/app/HostMessageQueue.h"

namespace engine {

void HostMessageQueue::SendMessage(std::string objectName, std::string methodName, std::string text) {
    std::lock_guard lock(mutex);
    messages.push_back({std::move(objectName), std::move(methodName), std::move(text)});
}

std::vector<HostMessage> HostMessageQueue::TakeAll() {
    std::lock_guard lock(mutex);
    // Messages sent during delivery wait for the next call.
    return std::exchange(messages, {});
}

}  // namespace engine
