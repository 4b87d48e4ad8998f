#pragma once
// The node that shows a list-box data object as a multi-column list: it paints the rows of every
// visible column, the focus row's selection bar, row bands, a border, a scrollbar and a tooltip
// for cut texts; it moves the focus row with the keys and the pointer, scrolls with the keys, the
// wheel and the scrollbar, runs its select action on a double click and its focus action when the
// focus row changes. The data object passes its requests as numbered commands (1 focus up, 2 focus
// down, 3 scroll up, 4 scroll down, 5 page up, 6 page down, 7 focus row changed, 8 scroll index
// set) that the next update runs. The data object's reference to the node is cleared when the node
// goes, and the node's when the data goes.
#include <vector>

#include "menuframework/Node.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Action;
class ListBoxData;
class QvListBoxData;

// The empty base of the list-box nodes: a plain node.
class QvListBoxNode : public Node {
    MOSK_RUNTIME_CLASS(QvListBoxNode);
};

class QvNewListBoxNode : public QvListBoxNode {
    MOSK_RUNTIME_CLASS(QvNewListBoxNode);

public:
    QvNewListBoxNode() = default;
    ~QvNewListBoxNode() override;

    // Binds "Listbox data" (a QvListBoxData then refers back to this node), and looks the two
    // outline fonts up after the last field.
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    bool onButtonRelease(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex) override;
    bool onButtonReleaseOutside(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex) override;
    // Resets a focus beyond the rows and scrolls the focus row into view.
    bool onPreShow(System& system, Rectangle& rectangle, Mode& mode) override;

    // Shows data; a QvListBoxData then refers back to this node.
    void setListBoxData(ListBoxData* data);
    ListBoxData* getListBoxData() const { return m_listBoxData; }

    // Appends a command; true.
    bool setState(int command);
    const std::vector<int>& commands() const { return m_commands; }
    // Runs the queued scroll and page commands (3 to 6) in order, drops the others.
    void update(System& system);
    // The focus one row up or down (down plays the step sound), the view following it.
    bool moveUp(System& system);
    bool moveDown(System& system, Rectangle& rectangle);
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
    float getRowHeight() const { return m_rowHeight; }
    float thumbTop() const { return m_thumbTop; }
    float thumbHeight() const { return m_thumbHeight; }
    bool isDraggingThumb() const { return m_dragging; }
    bool isTooltipActive() const { return m_tooltipActive; }

    // The scrollbar drag is polled at this interval through the input device of flag 1.
    static constexpr float kDragPoll = 0.25f;
    // Texts are gathered into this many characters and a terminator.
    static constexpr int kCellCharacters = 255;

    int m_scrollIndex = 0;
    int m_count = 0;
    int m_visibleCount = 0;
    ListBoxData* m_listBoxData = nullptr;
    float m_rowHeight = 12;
    float m_scrollbarMargin = 25;
    float m_scrollbarWidth = 4;
    float m_lastPointerY = 0;
    float m_thumbTop = 0;
    float m_thumbHeight = 0;
    int m_font = 0;
    Action* m_selectAction = nullptr;
    Action* m_focusAction = nullptr;
    float m_clock = 0;
    float m_lastReleaseTime = 0;
    float m_clickTime = 0;
    int m_clickedRow = -1;
    int m_stepSound = 0;
    int m_selectSound = 0;
    int m_failedSelectSound = 0;
    bool m_dragging = false;
    float m_dragPollTimer = 0;
    std::vector<int> m_commands;
    float m_width = 0;
    bool m_selectable = true;
    bool m_border = true;
    Color m_backgroundColor{0, 0, 0, 0};
    Color m_frameColor{1, 1, 1, 0};
    Color m_selectColor{0, 0.1875f, 0.539f, 0.8f};
    bool m_enterPressed = false;
    float m_scrollbarOffset = 4;
    bool m_selectHeld = false;
    float m_hoverTime = 0;
    Coordinate3 m_hoverPosition;
    bool m_tooltipActive = false;
    bool m_showTooltip = false;
    int m_tooltipRow = 0;
    int m_tooltipColumn = 0;
    int m_outlineFont = 0;
    int m_invertedOutlineFont = 0;
    bool m_scrollRequest = false;

private:
    QvListBoxData* rows() const;
    int focus() const;
    void runAction(System& system, Action* action, Rectangle& rectangle, Mode& mode);
    void runCommands(System& system, Rectangle& rectangle, Mode& mode);
    void dragThumb(System& system, Rectangle& rectangle, float seconds);
    void hover(System& system, Rectangle& rectangle, float seconds);
    void clickRow(System& system, Rectangle& rectangle, Mode& mode, float y);
    bool release(System& system, Rectangle& rectangle, Mode& mode, int button, bool inside);

    // ---- painting ----
    struct Pen;
    void quad(System& system, Pen& pen, int picture, float x, float y, float width, float height, const Color& color);
    // The cell's characters at row into buffer (at most kCellCharacters and a 0), cut after the
    // first that passes limit (none with a negative limit); answers the count, width the widest.
    int gather(System& system, QvListBoxData& data, int row, int* buffer, float limit, float& width);
    void paintText(System& system, Pen& pen, QvListBoxData& data, const int* text, int count, float x, float y,
                   const Color& color);
    void paintRows(System& system, Pen& pen, QvListBoxData& data, Rectangle& rectangle);
    void paintScrollbar(System& system, Pen& pen, Rectangle& rectangle);
    void paintTooltip(System& system, Pen& pen, QvListBoxData& data);
};

}  // namespace vosk::mosk
