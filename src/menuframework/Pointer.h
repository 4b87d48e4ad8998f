#pragma once
// The pointer of a menu system: the entry of all input, which it queues as messages, and the
// keeper of the pointer position.
#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Object.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Node;

// Neither field is visited: the pointer's node is the caller's to set.
class Pointer : public Object {
    MOSK_RUNTIME_CLASS(Pointer);

public:
    // The graphical node, if any, painted at the pointer position in a rectangle of the size.
    virtual bool onPaint(System& system);
    // The old pointer position becomes the current one; then the graphical node's update.
    virtual bool onUpdate(System& system, float timeStep);
    // The pointer position becomes (x, y) and the platform is told.
    virtual bool onMove(System& system, float x, float y);
    virtual bool onButtonPress(System& system, int button, int inputIndex, int repeatCount);
    virtual bool onButtonRelease(System& system, int button, int inputIndex);
    virtual bool onUnicodePress(System& system, int character, int inputIndex, int repeatCount);
    virtual bool onUnicodeRelease(System& system, int character, int inputIndex);

    // Each true for no pointer, else the pointer's answer.
    static bool paint(System& system, Pointer* pointer);
    static bool update(System& system, Pointer* pointer, float timeStep);
    static bool move(System& system, Pointer* pointer, float x, float y);
    static bool buttonPress(System& system, Pointer* pointer, int button, int inputIndex, int repeatCount);
    static bool buttonRelease(System& system, Pointer* pointer, int button, int inputIndex);
    static bool unicodePress(System& system, Pointer* pointer, int character, int inputIndex, int repeatCount);
    static bool unicodeRelease(System& system, Pointer* pointer, int character, int inputIndex);
    static bool clear(System& system, Pointer*& pointer);

    // The current node is cleared first.
    void setGraphicalNode(System& system, Node* node);
    Node* graphicalNode() const { return m_graphicalNode; }
    Coordinate2& size() { return m_size; }

private:
    Rectangle nodeRectangle(System& system) const;

    Coordinate2 m_size{20.0f, 20.0f};
    Node* m_graphicalNode = nullptr;
};

// The pointer that gives game pads (inputs 1 to 4, slots 0 to 3) their player numbers; the
// engine's menu system makes it at its start. While locked, a pad's first press gives it the next
// free number and its input reaches the menu under that number (100 for a pad without one);
// while unlocked, the pressing pad is player 1. Characters keep the input index they came with.
class DynamicIndexPointer : public Pointer {
    MOSK_RUNTIME_CLASS(DynamicIndexPointer);

public:
    static constexpr int kNoPlayer = 100;
    static constexpr int kPads = 4;

    bool onRegister(System& system, Stream& stream) override;
    bool onUpdate(System& system, float timeStep) override;
    // A pad number outside 0 to 4 is posted with the index it came with and touches no slot.
    bool onButtonPress(System& system, int button, int pad, int repeatCount) override;
    bool onButtonRelease(System& system, int button, int pad) override;

    // Clears every number; returns locked.
    bool lock(bool locked);
    // The first slot holding player number playerIndex + 1; 0 when none does.
    int padIndex(int playerIndex) const;
    int lastPadIndex() const { return m_lastPadIndex; }
    // The slot's number is given up and the numbers above it move down; a slot outside 0 to 3
    // or without a number changes nothing.
    bool removeLockedPadIndex(int slot);
    void lockPadIndex(int /*slot*/) {}
    void unlockPadIndex() {}

    bool isLocked() const { return m_locked; }
    const int* indexOrder() const { return m_indexOrder; }
    int assignedCount() const { return m_assignedCount; }

private:
    bool m_locked = false;
    int m_indexOrder[kPads] = {kNoPlayer, kNoPlayer, kNoPlayer, kNoPlayer};
    int m_assignedCount = 0;
    int m_lastPadIndex = 0;
};

// Locks the system's pointer when it numbers pads. The data is kept in the file, unused.
class LockPointerAction : public Action {
    MOSK_RUNTIME_CLASS(LockPointerAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_inputIndexData = nullptr;
};

class UnlockPointerAction : public Action {
    MOSK_RUNTIME_CLASS(UnlockPointerAction);

public:
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;
};

// Element i (0 to 3): the pad slot of player i + 1, 0 when none holds it or the pointer numbers
// no pads.
class PlayerInputIndexData : public Data {
    MOSK_RUNTIME_CLASS(PlayerInputIndexData);

public:
    using Data::character;
    using Data::value;
    float value(System& system, int index) override;
    int character(System& /*system*/, int /*index*/, int /*position*/) override { return 0; }
    int indexCount(System& /*system*/) override { return 4; }
};

}  // namespace vosk::mosk
