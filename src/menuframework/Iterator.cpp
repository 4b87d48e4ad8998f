#include "menuframework/Iterator.h"

#include "menuframework/Mode.h"
#include "menuframework/Node.h"

namespace vosk::mosk {

void Iterator::iterate(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    iterateNext(system, node, rectangle, mode);
}
void Iterator::iterateNext(System& /*system*/, Node*& /*node*/, Rectangle& /*rectangle*/, Mode& /*mode*/) {}
void Iterator::iterateChild(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    iterate(system, node, rectangle, mode);
}

bool Iterator::sendEvent(System& system, Node* node, Rectangle& rectangle, Mode& mode, EventData& event) {
    return node != nullptr && node->onEvent(system, rectangle, mode, event);
}

bool Iterator::walkFocused(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr || !mode.focusFlag()) return false;
    node->iterateIterator(system, mode, rectangle, *this);
    return true;
}

namespace {
EventData walkerEvent(int kind, int inputIndex, float value0, float value1) {
    EventData event;
    event.eventType = kind;
    event.inputIndex = inputIndex;
    event.value0 = value0;
    event.value1 = value1;
    return event;
}
// A release where the pointer is, or its kind "outside" (the next kind) where it is not.
EventData releaseEvent(const Mode& mode, int insideKind, int inputIndex, int value) {
    return walkerEvent(mode.pointerFlag() ? insideKind : insideKind + 1, inputIndex, static_cast<float>(value), 0);
}
}  // namespace

void SelectIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr) return;
    const float level = mode.targetLevel();
    if (level != 2 && level != 3) return;
    mode.setTargetLevel(3, mode.pointerFlag());
    node->iterateIterator(system, mode, rectangle, *this);
}

void DeselectIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr) return;
    if (mode.targetLevel() == 3) mode.setTargetLevel(2, mode.pointerFlag());
    node->iterateIterator(system, mode, rectangle, *this);
}

void ButtonPressIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (!walkFocused(system, node, rectangle, mode)) return;
    if (m_used) return;
    EventData event =
        walkerEvent(EventData::ButtonPress, m_inputIndex, static_cast<float>(m_button), static_cast<float>(m_repeat));
    m_used = sendEvent(system, node, rectangle, mode, event);
}

void ButtonReleaseIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (!walkFocused(system, node, rectangle, mode)) return;
    EventData event = releaseEvent(mode, EventData::ButtonRelease, m_inputIndex, m_button);
    sendEvent(system, node, rectangle, mode, event);
}

void UnicodePressIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (!walkFocused(system, node, rectangle, mode)) return;
    EventData event = walkerEvent(EventData::UnicodePress, m_inputIndex, static_cast<float>(m_character),
                                  static_cast<float>(m_repeat));
    sendEvent(system, node, rectangle, mode, event);
}

void UnicodeReleaseIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (!walkFocused(system, node, rectangle, mode)) return;
    EventData event = releaseEvent(mode, EventData::UnicodeRelease, m_inputIndex, m_character);
    sendEvent(system, node, rectangle, mode, event);
}

void ToModeIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr) return;
    EventData event = m_event;
    sendEvent(system, node, rectangle, mode, event);
    if (m_first || node->mode() == nullptr) {
        m_first = false;
        node->iterateIterator(system, mode, rectangle, *this);
    }
}

}  // namespace vosk::mosk
