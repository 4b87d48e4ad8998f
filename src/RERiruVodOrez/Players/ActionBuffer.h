#pragma once
// A player's queue of actions, oldest first, from which the simulation step takes one per tick.
// The player-action stream of the player's connection pushes the client's actions here; the
// server's local input and the bots add theirs.
#include <cstdint>
#include <deque>

#include "RERiruVodOrez/Players/PlayerAction.h"

namespace vosk::qv {

struct ActionBufferEntry {
    PlayerAction action;
};

class ActionBuffer {
public:
    // Empty, next index 0, the last action neutral with tick -1 ("actionbuffer clear 0" on the
    // debug channel).
    ActionBuffer();
    // Clears with index 0 (the same debug line).
    ~ActionBuffer();
    ActionBuffer(const ActionBuffer&) = delete;
    ActionBuffer& operator=(const ActionBuffer&) = delete;

    // Appends a copy stamped with the next index, which then grows by one; the stored copy.
    PlayerAction& add(const PlayerAction& action);
    // Appends a copy with its own tick, which becomes the next index (not the tick plus one).
    // Always true.
    bool pushBack(const PlayerAction& action);
    // Drops entries from the front up to the one whose tick is `index`; nothing happens when the
    // buffer is empty or the front is newer than `index`. No entry with that tick: the buffer
    // ends empty.
    void removeOlderThanIndex(int index);
    // Drops every entry; the next and last consumed index become `index` and the last action
    // neutral with tick `index`.
    void clear(int index);
    int size() const { return static_cast<int>(m_actions.size()); }

    // For the simulation step, which consumes from the front itself.
    std::deque<ActionBufferEntry>& getActions() { return m_actions; }
    const std::deque<ActionBufferEntry>& getActions() const { return m_actions; }
    int32_t getNextIndex() const { return m_nextIndex; }
    int32_t getLastConsumedIndex() const { return m_lastConsumedIndex; }
    const PlayerAction& getLastAction() const { return m_lastAction; }
    // Takes the front entry as consumed: its tick and a copy of it become the last consumed
    // index and action. False when the buffer is empty.
    bool consumeFront();

private:
    std::deque<ActionBufferEntry> m_actions;
    int32_t m_nextIndex = 0;
    int32_t m_lastConsumedIndex = 0;
    PlayerAction m_lastAction = PlayerAction::neutral();
};

}  // namespace vosk::qv
