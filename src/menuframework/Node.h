#pragma once
// The base of every node: the link to the next node, the walk of iterators into it, the update and
// paint passes along the chain, and the event handler through which walkers deliver records.
#include "menuframework/Object.h"

namespace vosk::mosk {

class EffectPipe;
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
    // onPaint, then the next node's pass.
    virtual void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe);
    // onUpdate; when it holds, the next node's pass (true when there is none).
    virtual bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds);
    // onFlushCache, then the next node's pass.
    virtual void iterateFlushCache();
    // Null: the node has no mode of its own.
    virtual Mode* mode() { return nullptr; }
    virtual bool onUpdate(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) {
        return true;
    }
    virtual void onPaint(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, Rectangle* /*clip*/,
                         EffectPipe& /*pipe*/) {}
    virtual bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event);
    virtual void onFlushCache() {}

    Node*& nextNode() { return m_next; }

private:
    Node* m_next = nullptr;
};

}  // namespace vosk::mosk
