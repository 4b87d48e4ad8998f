#include "menuframework/PathAction.h"

#include "menuframework/Data.h"
#include "menuframework/Node.h"
#include "menuframework/PathNode.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"
#include "menuframework/TabstopNode.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(SetPathAction, Action, "vosk::mosk::SetPathAction");
MOSK_RUNTIME_CLASS_DEFINE(PushPathAction, SetPathAction, "vosk::mosk::PushPathAction");
MOSK_RUNTIME_CLASS_DEFINE(PopPathAction, SetPathAction, "vosk::mosk::PopPathAction");
MOSK_RUNTIME_CLASS_DEFINE(SetFocusAction, Action, "vosk::mosk::SetFocusAction");
MOSK_RUNTIME_CLASS_DEFINE(SetTabstopAction, Action, "vosk::mosk::SetTabstopAction");

SetPathAction::SetPathAction(PathNode* pathNode, NameNode* destination)
    : m_pathNode(pathNode), m_destination(destination) {}

void SetPathAction::setTimes(float inTime, float outTime, float inWaitTime, float outWaitTime) {
    m_inTime = inTime;
    m_outTime = outTime;
    m_inWaitTime = inWaitTime;
    m_outWaitTime = outWaitTime;
}

bool SetPathAction::streamTimes(Stream& stream) {
    return stream.streamFloat(m_inTime, "In time") && stream.streamFloat(m_outTime, "Out time") &&
           stream.streamFloat(m_inWaitTime, "In wait time") && stream.streamFloat(m_outWaitTime, "Out wait time") &&
           stream.streamBool(m_paintOutOverIn, "Paint outnode over innode");
}

bool SetPathAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) &&
           stream.streamNode(system, m_pathNode, "Path node", PathNode::absoluteClass()) &&
           stream.streamNode(system, m_destination, "Destination node", NameNode::absoluteClass()) &&
           streamTimes(stream);
}

bool SetPathAction::onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    if (auto* path = classCast<PathNode>(m_pathNode)) {
        path->setPath(classCast<NameNode>(m_destination), m_inTime, m_outTime, m_inWaitTime, m_outWaitTime,
                      m_paintOutOverIn);
    }
    return false;
}

bool PushPathAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) &&
           stream.streamNode(system, m_pathNode, "Stack path node", StackPathNode::absoluteClass()) &&
           stream.streamNode(system, m_destination, "Destination node", NameNode::absoluteClass()) &&
           streamTimes(stream);
}

bool PushPathAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    if (auto* path = classCast<StackPathNode>(m_pathNode)) {
        path->insertPath(system, classCast<NameNode>(m_destination), m_inTime, m_outTime, m_inWaitTime, m_outWaitTime,
                         m_paintOutOverIn);
    }
    return false;
}

bool PopPathAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) &&
           stream.streamNode(system, m_pathNode, "Stack path node", StackPathNode::absoluteClass()) &&
           streamTimes(stream);
}

bool PopPathAction::onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    if (auto* path = classCast<StackPathNode>(m_pathNode)) {
        path->removePath(m_inTime, m_outTime, m_inWaitTime, m_outWaitTime, m_paintOutOverIn, 1);
    }
    return false;
}

bool SetFocusAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamData(system, m_x, "x", nullptr) &&
           stream.streamData(system, m_y, "y", nullptr);
}

bool SetFocusAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    float x = system.pointerPosition().x;
    float y = system.pointerPosition().y;
    if (m_x != nullptr) x = m_x->value(system);
    if (m_y != nullptr) y = m_y->value(system);
    system.pointerMove(x, y);
    return false;
}

bool SetTabstopAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamData(system, m_index, "Tabstop index", nullptr);
}

bool SetTabstopAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    const int index = m_index != nullptr ? truncateToInt(m_index->value(system)) : 0;
    TabstopIndexIterator walker(system, index);
    if (Node* start = system.firstNode()) walker.iterate(system, start, system.clipRect(), system.mode());
    return false;
}

TabstopIndexIterator::TabstopIndexIterator(System& system, int index)
    : Iterator(ShownPage), m_system(system), m_target(system.pointerPosition()),
      m_remaining(index < 0x7fffffff ? index + 1 : index) {}

TabstopIndexIterator::~TabstopIndexIterator() { m_system.pointerMove(m_target.x, m_target.y); }

void TabstopIndexIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr || m_remaining == 0) return;
    if (classCast<TabstopNode>(node) != nullptr && --m_remaining == 0) {
        m_target = rectangleCentre(rectangle);
        return;
    }
    node->iterateIterator(system, mode, rectangle, *this);
}

}  // namespace vosk::mosk
