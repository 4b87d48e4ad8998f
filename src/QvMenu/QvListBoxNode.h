#pragma once
// The node that shows a list-box data object. Here it keeps what the data object talks to: the
// command queue the data fills, the scroll moves that update runs at once, its scroll index and
// the rows it last showed. The data object's reference to the node is cleared when the node goes.
#include <vector>

#include "menuframework/Node.h"

namespace vosk::mosk {

class ListBoxData;

// The empty base of the list-box nodes: a plain node.
class QvListBoxNode : public Node {
    MOSK_RUNTIME_CLASS(QvListBoxNode);
};

class QvNewListBoxNode : public QvListBoxNode {
    MOSK_RUNTIME_CLASS(QvNewListBoxNode);

public:
    QvNewListBoxNode() = default;
    ~QvNewListBoxNode() override;

    // Shows data; a QvListBoxData then refers back to this node.
    void setListBoxData(ListBoxData* data);
    ListBoxData* getListBoxData() const { return m_listBoxData; }

    // Appends a command (1 focus up ... 8 scroll index set); true.
    bool setState(int command);
    const std::vector<int>& commands() const { return m_commands; }
    // Runs the queued scroll and page commands (3 to 6) in order, drops the others.
    void update(System& system);
    bool scrollUp(System& system);
    bool scrollDown(System& system);
    bool pageUp(System& system);
    bool pageDown(System& system);

    float getWidth() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    int getCount() const { return m_count; }
    int getVisibleCount() const { return m_visibleCount; }
    // The rows the last paint counted and showed.
    void setShownRows(int count, int visibleCount) {
        m_count = count;
        m_visibleCount = visibleCount;
    }
    int getScrollIndex() const { return m_scrollIndex; }
    void setScrollIndex(int row) { m_scrollIndex = row; }

private:
    int m_scrollIndex = 0;
    int m_count = 0;
    int m_visibleCount = 0;
    ListBoxData* m_listBoxData = nullptr;
    std::vector<int> m_commands;
    float m_width = 0;
};

}  // namespace vosk::mosk
