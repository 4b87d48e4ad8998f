#pragma once
// The actions that change what a menu shows and where its pointer stands: send a path node to a
// page, push the page shown and go to another, go back; move the pointer to a point given by data
// or onto the n-th tab stop. None uses the event up.
#include "menuframework/Action.h"
#include "menuframework/Iterator.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class NameNode;
class Node;
class PathNode;

class SetPathAction : public Action {
    MOSK_RUNTIME_CLASS(SetPathAction);

public:
    explicit SetPathAction(PathNode* pathNode = nullptr, NameNode* destination = nullptr);
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;
    void setTimes(float inTime, float outTime, float inWaitTime, float outWaitTime);

    Node* m_pathNode = nullptr;
    Node* m_destination = nullptr;
    float m_inTime = 1.0f;
    float m_outTime = 1.0f;
    float m_inWaitTime = 0.0f;
    float m_outWaitTime = 0.0f;
    bool m_paintOutOverIn = false;

protected:
    // The four times and the paint flag, in their visit order.
    bool streamTimes(Stream& stream);
};

// Pushes the page its stack path node asks for now, then sends it to the destination.
class PushPathAction : public SetPathAction {
    MOSK_RUNTIME_CLASS(PushPathAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;
};

// Goes back one page of its stack path node's history per event.
class PopPathAction : public SetPathAction {
    MOSK_RUNTIME_CLASS(PopPathAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;
};

// Moves the pointer to (x, y); a coordinate without data stays where the pointer is.
class SetFocusAction : public Action {
    MOSK_RUNTIME_CLASS(SetFocusAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_x = nullptr;
    Data* m_y = nullptr;
};

// Moves the pointer onto the centre of the tab stop of the index (truncated), counted in walk
// order over the shown pages, enabled or not; past the last, or negative, the pointer stays.
class SetTabstopAction : public Action {
    MOSK_RUNTIME_CLASS(SetTabstopAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_index = nullptr;
};

// Finds the centre of the index-th tab stop; moves the pointer there when it is destroyed.
class TabstopIndexIterator final : public Iterator {
public:
    TabstopIndexIterator(System& system, int index);
    TabstopIndexIterator(const TabstopIndexIterator&) = delete;
    TabstopIndexIterator& operator=(const TabstopIndexIterator&) = delete;
    ~TabstopIndexIterator();
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;

private:
    System& m_system;
    Coordinate2 m_target;
    int m_remaining;
};

}  // namespace vosk::mosk
