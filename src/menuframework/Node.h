#pragma once
// The base of every node: the link to the next node, the walk of iterators into it, and the event
// handler through which walkers deliver records.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Iterator;
class Mode;
class Rectangle;
struct EventData;

class Node : public Object {
    MOSK_RUNTIME_CLASS(Node);

public:
    ~Node() override = default;
    bool onStream(System& system, Stream& stream) override;

    // Hands the next node to the iterator.
    virtual void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator);
    // Null: the node has no mode of its own.
    virtual Mode* mode() { return nullptr; }
    virtual bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event);

    Node*& nextNode() { return m_next; }

private:
    Node* m_next = nullptr;
};

}  // namespace vosk::mosk
