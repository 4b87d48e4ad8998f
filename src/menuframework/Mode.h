#pragma once
// The show/hide, pointer and focus state that the nodes of a subtree share. A stored value v >= 0
// is level v with its flag clear; v < 0 is level -(v + 1) with the flag set.
#include "menuframework/Memory.h"

namespace vosk::mosk {

class Mode : public Memory {
public:
    Mode() = default;
    Mode(float targetLevel, float currentLevel, bool pointerFlag)
        : m_target(encode(targetLevel, pointerFlag)), m_current(currentLevel) {}

    void set(const Mode& other) { *this = other; }
    float targetLevel() const { return level(m_target); }
    float currentLevel() const { return level(m_current); }
    bool pointerFlag() const { return m_target < 0; }
    bool focusFlag() const { return m_current < 0; }
    void setTargetLevel(float level, bool pointer) { m_target = encode(level, pointer); }
    void setCurrentLevel(float level, bool focus) { m_current = encode(level, focus); }

private:
    static float level(float v) { return v < 0 ? -(v + 1) : v; }
    static float encode(float level, bool flag) { return flag ? -(level + 1) : level; }

    float m_target = 0;
    float m_current = 0;
};

}  // namespace vosk::mosk
