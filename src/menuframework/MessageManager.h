#pragma once
// The queue of input messages: the pointer posts them, and once an update the manager hands each
// to the node tree as walks over the start node's subtree.
#include "menuframework/EventData.h"
#include "menuframework/Memory.h"

namespace vosk::mosk {

class System;

class Message : public Memory {
public:
    Message() = default;
    Message(int kind, int inputIndex, float value0, float value1, float value2);

    Message* next = nullptr;
    EventData event;
};

class MessageManager : public Memory {
public:
    // count + 1 free messages.
    explicit MessageManager(int count);
    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;
    ~MessageManager();

    // Queues a copy; a new message is made when none is free.
    void postMessage(System& system, Message& message);
    // Delivers the queue in order, each message followed by an update of the tree with step 0.
    bool processMessages(System& system);

    void buttonPress(System& system, int button, int inputIndex, int repeat);
    void buttonRelease(System& system, int button, int inputIndex);
    void unicodePress(System& system, int character, int inputIndex, int repeat);
    void unicodeRelease(System& system, int character, int inputIndex);

    // The messages made so far, free and queued.
    int messageCount() const { return m_made; }

private:
    int m_made = 0;
    Message* m_free = nullptr;
    Message* m_first = nullptr;
    Message* m_last = nullptr;
};

}  // namespace vosk::mosk
