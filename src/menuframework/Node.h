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

    // The successors: one, the next node, for every index.
    virtual int nextNodeCount() { return 1; }
    virtual Node*& nextNode(int /*index*/) { return m_next; }
    virtual RuntimeClass* nextNodeClassRequirement(int /*index*/) { return Node::absoluteClass(); }
    virtual void setNextNode(int /*index*/, Node* node) { m_next = node; }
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
    // The records no handler of its own takes (UnicodeRelease, UnicodeReleaseOutside, Quit ...).
    virtual bool onEvent(System& /*system*/, EventData& /*event*/) { return false; }
    // Calls the handler of the record's kind; true when it used the record.
    virtual bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event);
    virtual bool onButtonPress(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, int /*button*/,
                               int /*inputIndex*/, int /*repeat*/) {
        return false;
    }
    virtual bool onButtonRelease(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, int /*button*/,
                                 int /*inputIndex*/) {
        return false;
    }
    virtual bool onButtonReleaseOutside(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, int /*button*/,
                                        int /*inputIndex*/) {
        return false;
    }
    virtual bool onUnicodePress(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, int /*character*/,
                                int /*inputIndex*/, int /*repeat*/) {
        return false;
    }
    virtual bool onUnicodeRelease(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, int /*character*/,
                                  int /*inputIndex*/) {
        return false;
    }
    virtual bool onUnicodeReleaseOutside(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/,
                                         int /*character*/, int /*inputIndex*/) {
        return false;
    }
#define MOSK_NODE_HANDLER(name) \
    virtual bool name(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/) { return false; }
    MOSK_NODE_HANDLER(onPointerIn)
    MOSK_NODE_HANDLER(onPointerOut)
    MOSK_NODE_HANDLER(onPointerMove)
    MOSK_NODE_HANDLER(onPointerMoveOutside)
    MOSK_NODE_HANDLER(onPreHide)
    MOSK_NODE_HANDLER(onPostHide)
    MOSK_NODE_HANDLER(onPreShow)
    MOSK_NODE_HANDLER(onPreWaitShow)
    MOSK_NODE_HANDLER(onPreWaitHide)
    MOSK_NODE_HANDLER(onPostShow)
    MOSK_NODE_HANDLER(onGainFocus)
    MOSK_NODE_HANDLER(onLostFocus)
    MOSK_NODE_HANDLER(onEnable)
    MOSK_NODE_HANDLER(onDisable)
#undef MOSK_NODE_HANDLER
    virtual void onFlushCache() {}

    using Object::clear;
    using Object::create;
    // Object::create for a class that derives from Node; false for any other.
    static bool create(System& system, Node*& out, RuntimeClass* cls);
    static bool clear(System& system, Node*& node);
    // -3 while the current level is above the target, +3 while below, 0 at the target.
    static float modeSpeed(float targetLevel, float currentLevel);

    Node*& nextNode() { return m_next; }

private:
    Node* m_next = nullptr;
};

}  // namespace vosk::mosk
