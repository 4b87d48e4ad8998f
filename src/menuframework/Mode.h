#pragma once
// The show/hide, pointer and focus state that the nodes of a subtree share. A stored value v >= 0
// is level v with its flag clear; v < 0 is level -(v + 1) with the flag set. Levels: 0 disabled,
// 1 normal, 2 highlighted, 3 pressed.
#include "menuframework/Memory.h"

namespace vosk::mosk {

class Node;
class Rectangle;
class System;

class Mode : public Memory {
public:
    Mode() = default;
    // The target level carries the pointer flag; the current level is stored without a flag.
    Mode(float targetLevel, float currentLevel, bool pointerFlag)
        : m_target(encode(targetLevel, pointerFlag)), m_current(currentLevel) {}

    void set(const Mode& other) { *this = other; }
    float targetLevel() const { return level(m_target); }
    float currentLevel() const { return level(m_current); }
    bool pointerFlag() const { return m_target < 0; }
    bool focusFlag() const { return m_current < 0; }
    void setTargetLevel(float level, bool pointer) { m_target = encode(level, pointer); }
    void setCurrentLevel(float level, bool focus) { m_current = encode(level, focus); }

    // False, changing nothing, while the system's focus is locked; else whether the flag changed.
    bool setFocus(System& system, bool focus);
    // The focus flag is set and the system's focus is locked.
    bool isLockedFocus(System& system) const;
    // +3 while the mode moves up, -3 while it moves down, 0 at rest.
    float paintDirection(System& system, Node* node) const;
    // The frame's step: the current level moves towards the target (3 levels a second), then the
    // enable, focus and pointer transitions of the frame are made and each is sent, as a record,
    // to node and the nodes below it down to those with a mode of their own.
    void update(System& system, Node* owner, Node* node, Rectangle& rectangle, float seconds, bool inside,
                bool enabled);
    // The same frame step with the target level given: the focus and pointer records of the frame
    // are sent, and the target level becomes level, its pointer flag inside.
    void update(System& system, Node* owner, Node* node, Rectangle& rectangle, float seconds, bool inside, bool enabled,
                float level);

private:
    static float level(float v) { return v < 0 ? -(v + 1) : v; }
    static float encode(float level, bool flag) { return flag ? -(level + 1) : level; }
    void moveCurrentLevel(float seconds);
    void send(System& system, Node* node, Rectangle& rectangle, int kind);
    // The step of a disabled subtree; false when enabled.
    static bool pointerMoved(System& system);
    bool disable(System& system, Node* node, Rectangle& rectangle, bool inside, bool enabled);

    float m_target = 0;
    float m_current = 0;
};

}  // namespace vosk::mosk
