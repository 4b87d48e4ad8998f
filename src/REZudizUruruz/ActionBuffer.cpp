/*
 * Appends actions to the queue and records the newest one's tick.
 */
#include "REZudizUruruz/ActionBuffer.h"

namespace vosk::qv {

bool ActionBuffer::pushBack(const PlayerAction& action) {
    m_actions.push_back(ActionBufferEntry{action});
    m_nextIndex = action.tick;
    return true;
}

}  // namespace vosk::qv
