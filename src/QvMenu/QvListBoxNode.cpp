#include "QvMenu/QvListBoxNode.h"

#include <algorithm>

#include "QvMenu/QvListBoxData.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvListBoxNode, Node, "vosk::mosk::QvListBoxNode");
MOSK_RUNTIME_CLASS_DEFINE(QvNewListBoxNode, QvListBoxNode, "vosk::mosk::QvNewListBoxNode");

QvNewListBoxNode::~QvNewListBoxNode() { setListBoxData(nullptr); }

void QvNewListBoxNode::setListBoxData(ListBoxData* data) {
    if (auto* old = classCast<QvListBoxData>(m_listBoxData); old != nullptr && old->getListBoxNode() == this)
        old->setListBoxNode(nullptr);
    m_listBoxData = data;
    if (auto* list = classCast<QvListBoxData>(data)) list->setListBoxNode(this);
}

bool QvNewListBoxNode::setState(int command) {
    m_commands.push_back(command);
    return true;
}

void QvNewListBoxNode::update(System& system) {
    const std::vector<int> commands = std::move(m_commands);
    m_commands.clear();
    for (int command : commands) {
        switch (command) {
        case 3: scrollUp(system); break;
        case 4: scrollDown(system); break;
        case 5: pageUp(system); break;
        case 6: pageDown(system); break;
        default: break;
        }
    }
}

bool QvNewListBoxNode::scrollUp(System& /*system*/) {
    m_scrollIndex = std::max(m_scrollIndex - 1, 0);
    return true;
}

bool QvNewListBoxNode::scrollDown(System& /*system*/) {
    m_scrollIndex = std::min(m_scrollIndex + 1, m_count - m_visibleCount);
    return true;
}

bool QvNewListBoxNode::pageUp(System& /*system*/) {
    m_scrollIndex = std::max(m_scrollIndex - m_visibleCount, 0);
    return true;
}

bool QvNewListBoxNode::pageDown(System& system) {
    const int rows = m_listBoxData != nullptr ? m_listBoxData->indexCount(system) : 0;
    m_scrollIndex = std::min(m_scrollIndex + m_visibleCount, rows - m_visibleCount);
    return true;
}

}  // namespace vosk::mosk
