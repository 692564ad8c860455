#pragma once
// Process-wide window messages: named events whose handlers are called at once, and named queues of messages
// (named after a window or a message) that stay until they are removed. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/UIMessage.h"

class UIMessageManager {
public:
    using Handler = std::function<void(const UIMessage& message)>;
    // Messages are compared by identity: a queue removes the very message it was given.
    using MessagePtr = std::shared_ptr<const UIMessage>;

    UIMessageManager() = delete;

    // Returns the id that removes the handler.
    static int RegisterMessageHandler(const std::string& eventName, Handler handler);
    static void RemoveMessageHandler(const std::string& eventName, int handlerId);
    static void RemoveMessageEvent(const std::string& eventName);
    static void RemoveAllMessageEvent();
    static void FireMessageEvent(const std::string& messageName, const UIMessage& message);

    static void AddMessage(const std::string& messageName, MessagePtr message);
    static void RemoveMessage(const std::string& messageName);
    static void RemoveMessage(const std::string& messageName, const MessagePtr& message);
    static void RemoveAllMessage();
    // The queue itself, not a copy; null when there is none.
    static std::vector<MessagePtr>* GetMessage(const std::string& messageName);
    static bool ContainsMessage(const std::string& messageName);
    static int GetMessageCount(const std::string& messageName);

private:
    struct HandlerEntry {
        int id;
        Handler handler;
    };
    using UIMessageEvent = std::vector<HandlerEntry>;

    static inline std::map<std::string, UIMessageEvent, std::less<>> UIMessageEventDic;
    static inline std::map<std::string, std::vector<MessagePtr>, std::less<>> MessagesDic;
    static inline int lastHandlerId = 0;
};
