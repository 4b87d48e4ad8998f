/*
 * Advances the shared mode of a subtree by one frame and sends the resulting transitions to its
 * nodes. Each update first moves the current level, then handles disabling, focus and pointer
 * changes in that order. The flags stored with the levels hold the previous frame's state, so
 * comparing them with inside shows what has changed.
 */
#include "menuframework/Mode.h"

#include "menuframework/Event.h"
#include "menuframework/Iterator.h"
#include "menuframework/Node.h"
#include "menuframework/System.h"

namespace vosk::mosk {

bool Mode::setFocus(System& system, bool focus) {
    if (system.focusLockCount() != 0 || focusFlag() == focus) return false;
    // Rewrites the level with the new flag: level 1 is stored as 1 without focus and as -2 with
    // it.
    setCurrentLevel(currentLevel(), focus);
    return true;
}

bool Mode::isLockedFocus(System& system) const { return system.focusLockCount() != 0 && focusFlag(); }

float Mode::paintDirection(System& /*system*/, Node* /*node*/) const {
    return Node::modeSpeed(targetLevel(), currentLevel());
}

void Mode::moveCurrentLevel(float seconds) {
    const float target = targetLevel();
    const float current = currentLevel();
    const float speed = Node::modeSpeed(target, current);
    float moved = current + speed * seconds;
    // Stops at the target instead of passing it: from 1.9 towards 2 at speed 3, a step of 0.1
    // seconds gives 2.2, which becomes 2.
    if ((speed < 0 && target >= moved) || (speed > 0 && target <= moved)) moved = target;
    setCurrentLevel(moved, focusFlag());
}

void Mode::send(System& system, Node* node, Rectangle& rectangle, int kind) {
    if (node == nullptr) return;
    EventData event;
    event.eventType = kind;
    ToModeIterator walker(event);
    walker.iterate(system, node, rectangle, *this);
}

bool Mode::disable(System& system, Node* node, Rectangle& rectangle, bool inside, bool enabled) {
    if (enabled) return false;
    // Lost focus is sent ahead of Disable. While focus is locked setFocus returns false, so the
    // flag stays and no record goes out.
    if (focusFlag() && setFocus(system, false)) send(system, node, rectangle, EventData::LostFocus);
    // The target becomes 0 below, so later disabled frames do not send Disable again.
    if (targetLevel() != 0) send(system, node, rectangle, EventData::Disable);
    setTargetLevel(0, inside);
    return true;
}

bool Mode::pointerMoved(System& system) {
    return system.pointerPosition().x != system.pointerOldPosition().x ||
           system.pointerPosition().y != system.pointerOldPosition().y;
}

void Mode::update(System& system, Node* /*owner*/, Node* node, Rectangle& rectangle, float seconds, bool inside,
                  bool enabled) {
    // Runs before the target changes, so a target set in this frame starts to move the level in
    // the next one.
    moveCurrentLevel(seconds);
    if (disable(system, node, rectangle, inside, enabled)) return;
    if (targetLevel() == 0) {
        send(system, node, rectangle, EventData::Enable);
        setTargetLevel(1, pointerFlag());
    }
    if (setFocus(system, inside)) {
        if (inside) {
            send(system, node, rectangle, EventData::GainFocus);
        } else {
            send(system, node, rectangle, EventData::LostFocus);
            if (targetLevel() == 2) setTargetLevel(1, pointerFlag());
        }
    }
    const bool moved = pointerMoved(system);
    if (inside) {
        if (pointerFlag()) {
            if (targetLevel() != 3) setTargetLevel(2, true);
            if (moved) send(system, node, rectangle, EventData::PointerMove);
        } else {
            // A pressed mode stays at 3 when the pointer comes back; another one becomes
            // highlighted.
            setTargetLevel(targetLevel() == 3 ? 3 : 2, true);
            send(system, node, rectangle, EventData::PointerIn);
        }
    } else if (pointerFlag()) {
        setTargetLevel(targetLevel() == 3 ? 3 : 1, false);
        send(system, node, rectangle, EventData::PointerOut);
    } else if (focusFlag()) {
        // Focus is still set with the pointer outside when a lock kept setFocus from clearing it
        // above.
        if (targetLevel() != 3) setTargetLevel(1, false);
        if (moved) send(system, node, rectangle, EventData::PointerMoveOutside);
    }
}

void Mode::update(System& system, Node* /*owner*/, Node* node, Rectangle& rectangle, float seconds, bool inside,
                  bool enabled, float level) {
    moveCurrentLevel(seconds);
    if (disable(system, node, rectangle, inside, enabled)) return;
    if (setFocus(system, inside)) send(system, node, rectangle, inside ? EventData::GainFocus : EventData::LostFocus);
    const bool moved = pointerMoved(system);
    if (inside) {
        if (!pointerFlag()) {
            send(system, node, rectangle, EventData::PointerIn);
        } else if (moved) {
            send(system, node, rectangle, EventData::PointerMove);
        }
    } else if (pointerFlag()) {
        send(system, node, rectangle, EventData::PointerOut);
    } else if (focusFlag() && moved) {
        send(system, node, rectangle, EventData::PointerMoveOutside);
    }
    // Set last, because the branches above need the pointer flag of the previous frame to tell
    // entering from moving.
    setTargetLevel(level, inside);
}

}  // namespace vosk::mosk
