#include "menuframework/PathNode.h"

#include <cmath>

#include "menuframework/Effect.h"
#include "menuframework/Event.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(NameNode, Node, "vosk::mosk::NameNode");
MOSK_RUNTIME_CLASS_DEFINE(PathNode, NameNode, "vosk::mosk::PathNode");
MOSK_RUNTIME_CLASS_DEFINE(StackPathNode, PathNode, "vosk::mosk::StackPathNode");

namespace {

// 0 for a time of 0, else 1 / |time|.
float rateOf(float time) { return time == 0.0f ? 0.0f : 1.0f / std::fabs(time); }

// A page the switcher may hold: a named page node (or none).
bool isPage(NameNode* page) { return page == nullptr || page->name() != nullptr; }

// A page field through the stream's node visit; a node of another class in it is refused.
bool streamPage(System& system, Stream& stream, NameNode*& page, const char* label) {
    Node* node = page;
    const bool done = stream.streamNode(system, node, label, NameNode::absoluteClass());
    page = classCast<NameNode>(node);
    if (node != nullptr && page == nullptr) {
        Node::clear(system, node);
        return false;
    }
    return done;
}

bool streamOutgoing(System& system, Stream& stream, Node*& page) {
    return stream.streamNode(system, page, "Out node", NameNode::absoluteClass());
}

}  // namespace

// ---- PathNode ----

bool PathNode::onClear(System& system, Stream& stream) {
    Node* shown = nextNode();
    const bool clearIn = m_inNode != shown;
    const bool clearOut = m_outNode != nullptr && m_outNode != shown && m_outNode != m_inNode;
    bool done = Object::onClear(system, stream);
    if (clearIn) done = streamPage(system, stream, m_inNode, "In node") && done;
    if (clearOut) done = streamOutgoing(system, stream, m_outNode) && done;
    m_inNode = nullptr;
    m_outNode = nullptr;
    return done;
}

bool PathNode::onRegister(System& system, Stream& stream) {
    if (!Object::onRegister(system, stream) || !streamPage(system, stream, m_inNode, "In node")) return false;
    return m_outNode == nullptr || streamOutgoing(system, stream, m_outNode);
}

bool PathNode::onLoad(System& system, IStream& stream) {
    // What a failed read left in the page slot is checked too: a hide puts the page shown back
    // into the slot, and an unnamed node there would be lost.
    const bool loaded = Object::onLoad(system, stream);
    Node*& shown = nextNode();
    auto* page = classCast<NameNode>(shown);
    if (shown != nullptr && (page == nullptr || !isPage(page))) {
        // Only named pages are shown: the switcher would lose a page it owned once it moved out.
        Node::clear(system, shown);
        return false;
    }
    m_inNode = page;
    if (!loaded) return false;
    m_inValue = m_outValue = 1;
    m_inWaitSpeed = m_inSpeed = m_outWaitSpeed = m_outSpeed = 0;
    return true;
}

void PathNode::setNextNode(int /*index*/, Node* node) {
    nextNode() = node;
    m_inNode = classCast<NameNode>(node);
    m_outNode = nullptr;
}

bool PathNode::setPath(NameNode* page, float inTime, float outTime, float inWaitTime, float outWaitTime,
                       bool paintOutFirst) {
    if (page == m_inNode) return true;
    if (!isPage(page)) return false;
    m_inNode = page;
    m_inSpeed = rateOf(inTime);
    m_outSpeed = rateOf(outTime);
    m_inWaitSpeed = rateOf(inWaitTime);
    m_outWaitSpeed = rateOf(outWaitTime);
    m_paintOutFirst = paintOutFirst;
    return true;
}

bool PathNode::onPostHide(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/) {
    m_inValue = m_outValue = 1;
    m_inWaitSpeed = m_inSpeed = m_outWaitSpeed = m_outSpeed = 0;
    nextNode() = m_inNode;
    return false;
}

void PathNode::sendTo(System& system, Node* page, Rectangle& rectangle, Mode& mode, int kind) {
    if (page == nullptr) return;
    EventData event;
    event.eventType = kind;
    EventIterator walker(event);
    walker.iterate(system, page, rectangle, mode);
}

void PathNode::walkMovedOut(System& system, Rectangle& rectangle) {
    if (m_outNode == nullptr) return;
    MovedOutIterator movedOut;
    movedOut.iterate(system, m_outNode, rectangle, m_outMode);
}

void PathNode::releaseOutgoing(System& system) {
    Node* page = m_outNode;
    m_outNode = nullptr;
    // A page that was set as the next node without a name belonged to this node.
    if (page != nullptr && page->name() == nullptr && page != nextNode() && page != m_inNode) {
        Node::clear(system, page);
    }
}

void PathNode::startSwitch(System& system, Rectangle& rectangle) {
    Node*& shown = nextNode();
    if (shown != nullptr) {
        if (m_outNode != nullptr) {
            // The page still moving out gets the records it has not had, at once.
            if (m_outValue < -1) sendTo(system, m_outNode, rectangle, m_inMode, EventData::PreWaitHide);
            if (m_outValue < 0) {
                system.printf("onPreHide cleanup\r\n");
                sendTo(system, m_outNode, rectangle, m_inMode, EventData::PreHide);
            }
            if (m_outValue < 1) sendTo(system, m_outNode, rectangle, m_inMode, EventData::PostHide);
            walkMovedOut(system, rectangle);
            releaseOutgoing(system);
        }
        // So does the shown page before it starts to move out.
        if (m_inValue < -1) sendTo(system, shown, rectangle, m_inMode, EventData::PreWaitShow);
        if (m_inValue < 0) sendTo(system, shown, rectangle, m_inMode, EventData::PreShow);
        if (m_inValue < 1) sendTo(system, shown, rectangle, m_inMode, EventData::PostShow);
        m_outValue = -2;
        m_outNode = shown;
        m_outMode.set(m_inMode);
        m_outMode.setTargetLevel(1, false);
    }
    m_inValue = m_inNode != nullptr ? -2.0f : 1.0f;
    m_inMode.setCurrentLevel(1, m_inMode.focusFlag());
    shown = m_inNode;
}

namespace {

// One update of a page slot's progress (see PathNode): phase names the boundary each call
// reaches: 0 the wait phase begins, 1 it ends, 2 the show (or hide) phase ends. A wait phase
// that ends by its rate leads into the next phase only at the next update.
template <class Boundary>
void stepSlot(float& value, float waitSpeed, float speed, float seconds, Boundary boundary) {
    if (!(value < 1)) return;
    float v = value;
    if (v < 0) {
        if (v < -1) {
            value = -1;
            boundary(0);
        }
        if (waitSpeed == 0) {
            value = 0;
            v = 0;
        } else {
            value += waitSpeed * seconds;
        }
        if (value >= 0) boundary(1);
    }
    if (v >= 0) {
        value = speed == 0 ? 1.0f : value + speed * seconds;
        if (value >= 1) boundary(2);
    }
}

}  // namespace

void PathNode::stepOutgoing(System& system, Rectangle& rectangle, float seconds) {
    stepSlot(m_outValue, m_outWaitSpeed, m_outSpeed, seconds, [&](int phase) {
        if (phase == 0) {
            if (m_outNode != nullptr) {
                MovingOutIterator movingOut;
                movingOut.iterate(system, m_outNode, rectangle, m_outMode);
            }
            sendTo(system, m_outNode, rectangle, m_inMode, EventData::PreWaitHide);
        } else if (phase == 1) {
            sendTo(system, m_outNode, rectangle, m_inMode, EventData::PreHide);
        } else {
            walkMovedOut(system, rectangle);
            sendTo(system, m_outNode, rectangle, m_inMode, EventData::PostHide);
            releaseOutgoing(system);
        }
    });
}

void PathNode::stepIncoming(System& system, Rectangle& rectangle, float seconds) {
    static constexpr int kRecords[] = {EventData::PreWaitShow, EventData::PreShow, EventData::PostShow};
    stepSlot(m_inValue, m_inWaitSpeed, m_inSpeed, seconds,
             [&](int phase) { sendTo(system, nextNode(), rectangle, m_inMode, kRecords[phase]); });
}

bool PathNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (m_inNode != nextNode()) startSwitch(system, rectangle);
    stepOutgoing(system, rectangle, seconds);
    stepIncoming(system, rectangle, seconds);
    Node* shown = nextNode();
    m_inMode.update(system, this, shown, rectangle, seconds, mode.pointerFlag(), mode.targetLevel() >= 1);
    if (m_outNode != nullptr) {
        // The outgoing mode's records go to the outgoing page, whose mode it is.
        m_outMode.update(system, m_outNode, m_outNode, rectangle, seconds, false, m_inMode.targetLevel() >= 1);
        if (!m_outNode->iterateUpdate(system, m_outMode, rectangle, seconds)) return false;
    }
    return shown == nullptr || shown->iterateUpdate(system, m_inMode, rectangle, seconds);
}

void PathNode::paintOutgoing(System& system, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_outNode == nullptr) return;
    if (m_outValue > 0) {
        EffectPipe hiding(&pipe, nullptr, 1);
        hiding.m_direction = -1;
        hiding.m_showLevel = 1 - m_outValue * pipe.m_showLevel;
        m_outNode->iteratePaint(system, m_outMode, rectangle, clip, hiding);
    } else {
        m_outNode->iteratePaint(system, m_outMode, rectangle, clip, pipe);
    }
}

void PathNode::paintIncoming(System& system, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (nextNode() != m_inNode || m_inValue >= 1) {
        Node::iteratePaint(system, m_inMode, rectangle, clip, pipe);
    } else if (m_inValue > 0) {
        EffectPipe showing(&pipe, nullptr, 1);
        showing.m_direction = pipe.m_direction < 0 ? -1.0f : 1.0f;
        showing.m_showLevel = m_inValue * pipe.m_showLevel;
        Node::iteratePaint(system, m_inMode, rectangle, clip, showing);
    }
}

void PathNode::iteratePaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_paintOutFirst) paintOutgoing(system, rectangle, clip, pipe);
    paintIncoming(system, rectangle, clip, pipe);
    if (!m_paintOutFirst) paintOutgoing(system, rectangle, clip, pipe);
}

void PathNode::iterateIterator(System& system, Mode& /*mode*/, Rectangle& rectangle, Iterator& iterator) {
    const Iterator::SearchMode search = iterator.searchMode();
    if ((search == Iterator::All || search == Iterator::PageMovingOut) && m_outNode != nullptr) {
        iterator.iterateNext(system, m_outNode, rectangle, m_outMode);
    }
    if (search == Iterator::All || search == Iterator::ShownPage) {
        iterator.iterateNext(system, nextNode(), rectangle, m_inMode);
    }
}

// ---- StackPathNode ----

StackPathNode::PathStack::~PathStack() {
    // The entries below go one by one, however deep the history.
    PathStack* below = m_next;
    m_next = nullptr;
    while (below != nullptr) {
        PathStack* next = below->m_next;
        below->m_next = nullptr;
        delete below;
        below = next;
    }
}

void StackPathNode::PathStack::insert(System& /*system*/, PathStack*& top, NameNode* page) {
    if (page == nullptr || !isPage(page) || (top != nullptr && top->m_node == page)) return;
    top = new PathStack(page, top);
}

NameNode* StackPathNode::PathStack::remove(PathStack*& top) {
    if (top == nullptr) return nullptr;
    PathStack* entry = top;
    top = entry->m_next;
    entry->m_next = nullptr;
    NameNode* page = entry->m_node;
    delete entry;
    return page;
}

void StackPathNode::PathStack::clear(PathStack*& top) {
    delete top;
    top = nullptr;
}

int StackPathNode::PathStack::count(PathStack* top) {
    int n = 0;
    for (; top != nullptr; top = top->m_next) ++n;
    return n;
}

StackPathNode::~StackPathNode() { PathStack::clear(m_stack); }

bool StackPathNode::onRegister(System& system, Stream& stream) {
    if (!PathNode::onRegister(system, stream)) return false;
    // The history refers to named pages: a page put in another's place is followed there.
    for (PathStack* entry = m_stack; entry != nullptr; entry = entry->m_next) {
        if (!streamPage(system, stream, entry->m_node, "Stack node")) return false;
    }
    return true;
}

bool StackPathNode::setPath(NameNode* page, float inTime, float outTime, float inWaitTime, float outWaitTime,
                            bool paintOutFirst) {
    PathStack::clear(m_stack);
    return PathNode::setPath(page, inTime, outTime, inWaitTime, outWaitTime, paintOutFirst);
}

bool StackPathNode::insertPath(System& system, NameNode* page, float inTime, float outTime, float inWaitTime,
                               float outWaitTime, bool paintOutFirst) {
    PathStack::insert(system, m_stack, getNodeIn());
    return PathNode::setPath(page, inTime, outTime, inWaitTime, outWaitTime, paintOutFirst);
}

bool StackPathNode::removePath(float inTime, float outTime, float inWaitTime, float outWaitTime, bool paintOutFirst,
                               int count) {
    const int size = stackSize();
    if (count > size) count = size;
    if (count <= 0) return false;
    NameNode* page = nullptr;
    for (int i = 0; i < count; ++i) page = PathStack::remove(m_stack);
    return PathNode::setPath(page, inTime, outTime, inWaitTime, outWaitTime, paintOutFirst);
}

NameNode* StackPathNode::stackPage(int depth) const {
    PathStack* entry = m_stack;
    for (; entry != nullptr && depth > 0; --depth) entry = entry->m_next;
    return entry != nullptr ? entry->m_node : nullptr;
}

// ---- walkers ----

void MovingOutIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr) return;
    const float target = mode.targetLevel();
    if (target == 2 || target == 3) mode.setTargetLevel(1, false);
    node->iterateIterator(system, mode, rectangle, *this);
}

void MovedOutIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr) return;
    const float target = mode.targetLevel();
    if (target == 2 || target == 3) {
        mode.setTargetLevel(1, false);
        mode.setCurrentLevel(1, mode.focusFlag());
    } else if (target == 1 && mode.currentLevel() != 1) {
        mode.setCurrentLevel(1, mode.focusFlag());
    }
    node->iterateIterator(system, mode, rectangle, *this);
}

}  // namespace vosk::mosk
