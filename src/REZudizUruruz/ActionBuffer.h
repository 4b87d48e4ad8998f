#pragma once
// A player's queue of actions, oldest first, from which the simulation step takes one per tick.
// The player-action stream of the player's connection pushes the client's actions here.
#include <cstdint>
#include <list>

#include "REZudizUruruz/PlayerAction.h"

namespace vosk::qv {

struct ActionBufferEntry {
    PlayerAction action;
};

class ActionBuffer {
public:
    ActionBuffer() = default;
    ActionBuffer(const ActionBuffer&) = delete;
    ActionBuffer& operator=(const ActionBuffer&) = delete;

    // Appends a copy with its own tick, which becomes the next index. Always true.
    bool pushBack(const PlayerAction& action);
    int size() const { return static_cast<int>(m_actions.size()); }
    const std::list<ActionBufferEntry>& getActions() const { return m_actions; }
    int32_t getNextIndex() const { return m_nextIndex; }

private:
    std::list<ActionBufferEntry> m_actions;
    int32_t m_nextIndex = 0;
};

}  // namespace vosk::qv
