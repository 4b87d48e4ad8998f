/*
 * Queues input events and delivers them to the node tree in the order they were posted. Messages
 * move between two chains, free and queued, so that delivered ones are used again. postMessage
 * fills a free slot and links it at the tail; processMessages turns the head's event into iterator
 * walks from the system's start node, updates the tree and then returns the slot to the free
 * chain.
 */
#include "menuframework/MessageManager.h"

#include "menuframework/Iterator.h"
#include "menuframework/Node.h"
#include "menuframework/System.h"

namespace vosk::mosk {

namespace {
void deleteMessages(Message* message) {
    while (message != nullptr) {
        Message* next = message->next;
        delete message;
        message = next;
    }
}

// The walker over the system's start node with its rectangle and mode.
void walkStartNode(System& system, Iterator& walker) {
    Node* start = system.firstNode();
    // With no start node the walk is skipped, but the message still counts as delivered.
    if (start != nullptr) walker.iterate(system, start, system.clipRect(), system.mode());
}
}  // namespace

Message::Message(int kind, int inputIndex, float value0, float value1, float value2) {
    event.eventType = kind;
    event.inputIndex = inputIndex;
    event.value0 = value0;
    event.value1 = value1;
    event.value2 = value2;
}

MessageManager::MessageManager(int count) {
    for (int i = 0; i <= count; ++i) {
        Message* message = new Message;
        ++m_made;
        message->next = m_free;
        m_free = message;
    }
}

MessageManager::~MessageManager() {
    // A message is on one chain at a time, so the two calls do not delete the same one twice.
    deleteMessages(m_free);
    deleteMessages(m_first);
}

void MessageManager::postMessage(System& /*system*/, Message& message) {
    Message* slot = m_free;
    if (slot != nullptr) {
        m_free = slot->next;
    } else {
        slot = new Message;
        ++m_made;
    }
    // The event alone is copied; the caller keeps its own message.
    slot->event = message.event;
    // A reused slot still points into the free chain, which would otherwise become part of the
    // queue.
    slot->next = nullptr;
    if (m_last != nullptr) {
        m_last->next = slot;
    } else {
        m_first = slot;
    }
    m_last = slot;
}

bool MessageManager::processMessages(System& system) {
    while (m_first != nullptr) {
        // Refers into the head message, which stays queued during delivery. A message posted
        // meanwhile is linked behind it and handled in this same call.
        const EventData& event = m_first->event;
        const int code = static_cast<int>(event.value0);
        const int repeat = static_cast<int>(event.value1);
        switch (event.eventType) {
            case EventData::ButtonPress: buttonPress(system, code, event.inputIndex, repeat); break;
            case EventData::ButtonRelease: buttonRelease(system, code, event.inputIndex); break;
            case EventData::UnicodePress: unicodePress(system, code, event.inputIndex, repeat); break;
            case EventData::UnicodeRelease: unicodeRelease(system, code, event.inputIndex); break;
            default: break;
        }
        if (Node* start = system.firstNode()) start->iterateUpdate(system, system.mode(), system.clipRect(), 0);
        if (m_first == nullptr) break;
        Message* done = m_first;
        m_first = done->next;
        done->next = m_free;
        m_free = done;
    }
    // Otherwise m_last would still name a message now on the free chain, and the next post would
    // link behind it, leaving m_first null.
    m_last = nullptr;
    return true;
}

void MessageManager::buttonPress(System& system, int button, int inputIndex, int repeat) {
    // The select walk runs before the press walk, and just for a repeat value of 1 with focus
    // unlocked.
    if (button == Button::Select && repeat == 1 && system.focusLockCount() == 0) {
        SelectIterator select;
        walkStartNode(system, select);
    }
    ButtonPressIterator press(button, inputIndex, repeat);
    walkStartNode(system, press);
}

void MessageManager::buttonRelease(System& system, int button, int inputIndex) {
    ButtonReleaseIterator release(button, inputIndex);
    walkStartNode(system, release);
    // Deselect follows the release walk and does not depend on the focus lock.
    if (button == Button::Select) {
        DeselectIterator deselect;
        walkStartNode(system, deselect);
    }
}

void MessageManager::unicodePress(System& system, int character, int inputIndex, int repeat) {
    UnicodePressIterator press(character, inputIndex, repeat);
    walkStartNode(system, press);
}

void MessageManager::unicodeRelease(System& system, int character, int inputIndex) {
    UnicodeReleaseIterator release(character, inputIndex);
    walkStartNode(system, release);
}

}  // namespace vosk::mosk
