/*
 * Keeps two separate stores by name: handlers that FireMessageEvent calls at once, and messages
 * that stay until they are removed. Firing stores nothing and adding a message calls no handler,
 * so a sender who wants both has to do both.
 */
#include "game/ui/UIMessageManager.h"

#include <algorithm>
#include <utility>

// Ids come from one counter for all events, but removal looks only under the given event name, so
// the caller must keep the id together with that name.
int UIMessageManager::RegisterMessageHandler(const std::string& eventName, Handler handler) {
    UIMessageEventDic[eventName].push_back({++lastHandlerId, std::move(handler)});
    return lastHandlerId;
}

void UIMessageManager::RemoveMessageHandler(const std::string& eventName, int handlerId) {
    auto found = UIMessageEventDic.find(eventName);
    if (found == UIMessageEventDic.end()) return;
    std::erase_if(found->second, [handlerId](const HandlerEntry& e) { return e.id == handlerId; });
}

void UIMessageManager::RemoveMessageEvent(const std::string& eventName) {
    UIMessageEventDic.erase(eventName);
}

void UIMessageManager::RemoveAllMessageEvent() {
    UIMessageEventDic.clear();
}

void UIMessageManager::FireMessageEvent(const std::string& messageName, const UIMessage& message) {
    auto found = UIMessageEventDic.find(messageName);
    if (found == UIMessageEventDic.end()) return;
    // A handler may register or remove handlers; this call runs the ones there were when it began.
    UIMessageEvent handlers = found->second;
    for (HandlerEntry& entry : handlers) entry.handler(message);
}

void UIMessageManager::AddMessage(const std::string& messageName, MessagePtr message) {
    MessagesDic[messageName].push_back(std::move(message));
}

void UIMessageManager::RemoveMessage(const std::string& messageName) {
    MessagesDic.erase(messageName);
}

// Takes out the first match only, so a message added twice stays once. The list remains under its
// name even when this empties it.
void UIMessageManager::RemoveMessage(const std::string& messageName, const MessagePtr& message) {
    auto found = MessagesDic.find(messageName);
    if (found == MessagesDic.end()) return;
    auto& queue = found->second;
    if (auto at = std::find(queue.begin(), queue.end(), message); at != queue.end()) queue.erase(at);
}

void UIMessageManager::RemoveAllMessage() {
    MessagesDic.clear();
}

// The result points at the stored list itself, so it shows later additions and must not be used
// after the name is removed.
std::vector<UIMessageManager::MessagePtr>* UIMessageManager::GetMessage(const std::string& messageName) {
    auto found = MessagesDic.find(messageName);
    return found == MessagesDic.end() ? nullptr : &found->second;
}

// Tests for the list, not its content: once the last message was removed singly this is still
// true, while GetMessageCount gives 0.
bool UIMessageManager::ContainsMessage(const std::string& messageName) {
    return MessagesDic.contains(messageName);
}

int UIMessageManager::GetMessageCount(const std::string& messageName) {
    auto found = MessagesDic.find(messageName);
    return found == MessagesDic.end() ? 0 : static_cast<int>(found->second.size());
}
