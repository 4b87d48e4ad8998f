/*
 * Queues player actions in order of arrival, numbers those given to add, and remembers the last
 * one consumed.
 */
#include "RERiruVodOrez/Players/ActionBuffer.h"

#include "Engine/Core/Debug.h"

namespace vosk::qv {

ActionBuffer::ActionBuffer() {
    clear(0);
    // Overrides the 0 set by clear, so that a first action with tick 0 differs from "none yet".
    m_lastAction.tick = -1;
}

ActionBuffer::~ActionBuffer() { clear(0); }

PlayerAction& ActionBuffer::add(const PlayerAction& action) {
    m_actions.push_back(ActionBufferEntry{action});
    PlayerAction& stored = m_actions.back().action;
    stored.tick = m_nextIndex++;
    return stored;
}

bool ActionBuffer::pushBack(const PlayerAction& action) {
    m_actions.push_back(ActionBufferEntry{action});
    m_nextIndex = action.tick;
    return true;
}

void ActionBuffer::removeOlderThanIndex(int index) {
    // Without the second test, an index older than the front would match nothing and the loop
    // would empty the buffer. With ticks 3, 4, 5, index 5 keeps 5.
    if (m_actions.empty() || index < m_actions.front().action.tick) return;
    while (!m_actions.empty() && m_actions.front().action.tick != index) m_actions.pop_front();
}

void ActionBuffer::clear(int index) {
    zarn::streamDebug() << "actionbuffer clear " << index;
    m_actions.clear();
    m_nextIndex = index;
    m_lastConsumedIndex = index;
    m_lastAction = PlayerAction::neutral();
    m_lastAction.tick = index;
}

bool ActionBuffer::consumeFront() {
    // An empty buffer leaves the last action and its index as they were.
    if (m_actions.empty()) return false;
    m_lastAction = m_actions.front().action;
    m_lastConsumedIndex = m_lastAction.tick;
    m_actions.pop_front();
    return true;
}

}  // namespace vosk::qv
