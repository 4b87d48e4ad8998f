#include "menuframework/Mode.h"

#include "menuframework/Event.h"
#include "menuframework/Iterator.h"
#include "menuframework/Node.h"
#include "menuframework/System.h"

namespace vosk::mosk {

bool Mode::setFocus(System& system, bool focus) {
    if (system.focusLockCount() != 0 || focusFlag() == focus) return false;
    setCurrentLevel(currentLevel(), focus);
    return true;
}

void Mode::moveCurrentLevel(float seconds) {
    const float target = targetLevel();
    const float current = currentLevel();
    const float speed = current > target ? -3.0f : (current < target ? 3.0f : 0.0f);
    float moved = current + speed * seconds;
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

void Mode::update(System& system, Node* /*owner*/, Node* node, Rectangle& rectangle, float seconds, bool inside,
                  bool enabled) {
    moveCurrentLevel(seconds);
    if (!enabled) {
        if (focusFlag() && setFocus(system, false)) send(system, node, rectangle, EventData::LostFocus);
        if (targetLevel() != 0) send(system, node, rectangle, EventData::Disable);
        setTargetLevel(0, inside);
        return;
    }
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
    const bool moved = system.pointerPosition().x != system.pointerOldPosition().x ||
                       system.pointerPosition().y != system.pointerOldPosition().y;
    if (inside) {
        if (pointerFlag()) {
            if (targetLevel() != 3) setTargetLevel(2, true);
            if (moved) send(system, node, rectangle, EventData::PointerMove);
        } else {
            setTargetLevel(targetLevel() == 3 ? 3 : 2, true);
            send(system, node, rectangle, EventData::PointerIn);
        }
    } else if (pointerFlag()) {
        setTargetLevel(targetLevel() == 3 ? 3 : 1, false);
        send(system, node, rectangle, EventData::PointerOut);
    } else if (focusFlag()) {
        if (targetLevel() != 3) setTargetLevel(1, false);
        if (moved) send(system, node, rectangle, EventData::PointerMoveOutside);
    }
}

}  // namespace vosk::mosk
