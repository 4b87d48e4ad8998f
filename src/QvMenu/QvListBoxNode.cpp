/*
 * Turns queued commands and button events into a new focus row or scroll index, and times double
 * clicks and tooltips. setState only queues; onUpdate runs the queue once it has the rectangle and
 * mode that moves and actions need, then follows either a thumb drag or the hovering pointer.
 * Button events act at once, through the same move, scroll and page methods. The focus row lives
 * in the data object, the scroll index in the node. Scrolling and thumb hits rely on the visible
 * row count and thumb position that the last paint stored, so painting and input depend on each
 * other.
 */
#include "QvMenu/QvListBoxNode.h"

#include <algorithm>
#include <cmath>

#include "Engine/Math/MathUtils.h"
#include "QvMenu/PointerDevice.h"
#include "QvMenu/QvDataField.h"
#include "QvMenu/QvListBoxData.h"
#include "menuframework/Action.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvListBoxNode, Node, "vosk::mosk::QvListBoxNode");
MOSK_RUNTIME_CLASS_DEFINE(QvNewListBoxNode, QvListBoxNode, "vosk::mosk::QvNewListBoxNode");

namespace {

// A row from a float, limited to rows 0 to count - 1 (0 for what is no number).
int rowWithin(double row, int count) {
    // The limit is applied while the value is still a double, because converting a value outside
    // int's range is undefined. NaN is caught first, since clamp cannot order it. With count 5,
    // 7.9 gives 4 and -3.2 gives 0.
    if (std::isnan(row) || count <= 0) return 0;
    return static_cast<int>(std::clamp(std::trunc(row), 0.0, static_cast<double>(count - 1)));
}

}  // namespace

QvNewListBoxNode::~QvNewListBoxNode() { setListBoxData(nullptr); }

void QvNewListBoxNode::setListBoxData(ListBoxData* data) {
    // The old data lets go of the node only if it still refers to this one; if another node has
    // taken that data over, clearing the reference would cut the other node off.
    if (auto* old = classCast<QvListBoxData>(m_listBoxData); old != nullptr && old->getListBoxNode() == this)
        old->setListBoxNode(nullptr);
    m_listBoxData = data;
    if (auto* list = classCast<QvListBoxData>(data)) list->setListBoxNode(this);
}

QvListBoxData* QvNewListBoxNode::rows() const { return classCast<QvListBoxData>(m_listBoxData); }

// Answers 0 without data. With data it can be -1 for no focus row, which moveUp leaves alone and
// onUpdate turns into row 0 once there are rows.
int QvNewListBoxNode::focus() const { return m_listBoxData != nullptr ? m_listBoxData->focusIndex() : 0; }

bool QvNewListBoxNode::onStream(System& system, Stream& stream) {
    if (!Node::onStream(system, stream)) return false;
    // Streaming works on a local copy, so that m_listBoxData still holds the old data when
    // setListBoxData has to release it.
    ListBoxData* data = m_listBoxData;
    const bool bound = streamDataOf(system, stream, data, "Listbox data");
    setListBoxData(data);
    if (!bound) return false;
    Color& b = m_backgroundColor;
    Color& f = m_frameColor;
    Color& s = m_selectColor;
    // The chain runs left to right and stops at the first failure, so this order is the order of
    // the fields in the stream. After a failure the later fields keep their values and the outline
    // fonts are not looked up.
    if (!(stream.streamFont(system, m_font, "Font") &&
          stream.streamAction(system, m_selectAction, "Select action", nullptr) &&
          stream.streamAction(system, m_focusAction, "Focus action", nullptr) &&
          stream.streamSound(system, m_stepSound, "Step sound") &&
          stream.streamSound(system, m_selectSound, "Select sound") &&
          stream.streamSound(system, m_failedSelectSound, "Failed select sound") &&
          stream.streamFloat(m_rowHeight, "Row height") && stream.streamBool(m_selectable, "IsSelectable") &&
          stream.streamBool(m_border, "Border or not") && stream.streamFloat(b.red, "Background color red") &&
          stream.streamFloat(b.green, "Background color green") &&
          stream.streamFloat(b.blue, "Background color blue") &&
          stream.streamFloat(b.alpha, "Background color alpha") &&
          stream.streamFloat(m_scrollbarWidth, "Scrollbar width") && stream.streamFloat(f.red, "Frame color red") &&
          stream.streamFloat(f.green, "Frame color green") && stream.streamFloat(f.blue, "Frame color blue") &&
          stream.streamFloat(f.alpha, "Frame color alpha") && stream.streamFloat(s.red, "Select color red") &&
          stream.streamFloat(s.green, "Select color green") && stream.streamFloat(s.blue, "Select color blue") &&
          stream.streamFloat(s.alpha, "Select color alpha") && stream.streamBool(m_showTooltip, "Show tooltip") &&
          stream.streamFloat(m_scrollbarOffset, "Scrollbar offset from border")))
        return false;
    m_outlineFont = system.fontHandle("Outlands_2.dif");
    m_invertedOutlineFont = system.fontHandle("Outlands_2_inv.dif");
    return true;
}

bool QvNewListBoxNode::setState(int command) {
    m_commands.push_back(command);
    return true;
}

void QvNewListBoxNode::update(System& system) {
    // The queue is taken into a local so that a command may queue others without disturbing the
    // loop. A moved-from vector has no promised content, hence the clear that follows.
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

void QvNewListBoxNode::runAction(System& system, Action* action, Rectangle& rectangle, Mode& mode) {
    if (action == nullptr) return;
    // The action gets a made-up button press, whether a command, a click or a double click started
    // it.
    EventData press{EventData::ButtonPress, 0, 0, 0, 0};
    action->onEvent(system, rectangle, mode, press);
}

void QvNewListBoxNode::runCommands(System& system, Rectangle& rectangle, Mode& mode) {
    // Commands that the moves queue (a changed focus row) wait for the next update.
    const std::vector<int> commands = std::move(m_commands);
    m_commands.clear();
    for (int command : commands) {
        switch (command) {
            case 1: moveUp(system); break;
            case 2: moveDown(system, rectangle); break;
            case 3: scrollUp(system); break;
            case 4: scrollDown(system); break;
            case 5: pageUp(system); break;
            case 6: pageDown(system); break;
            case 7:
                if (m_selectable) runAction(system, m_focusAction, rectangle, mode);
                break;
            // Only a flag is set, because the limit for the new index needs the row counts of a
            // paint. onPaint then fetches the index from the data and clears the flag.
            case 8: m_scrollRequest = true; break;
            default: break;
        }
    }
}

bool QvNewListBoxNode::moveUp(System& /*system*/) {
    const int f = focus();
    if (m_listBoxData == nullptr || f <= 0) return true;
    m_listBoxData->setFocusIndex(f - 1);
    // One row up is enough when the focus was on the top row of the view.
    if (f - 1 < m_scrollIndex) --m_scrollIndex;
    return true;
}

bool QvNewListBoxNode::moveDown(System& system, Rectangle& rectangle) {
    if (m_listBoxData == nullptr) return true;
    const int f = focus();
    if (f >= m_listBoxData->indexCount(system) - 1) return true;
    system.soundPlay(m_stepSound, 1.0f);
    m_listBoxData->setFocusIndex(f + 1);
    // Two row heights are taken off for the space above and below the rows. With a height of 144
    // and rows of 12 that leaves 10, so from scroll index 0 the view starts to move when the focus
    // reaches row 9 (0 + 10 - 1 <= 9).
    if (m_rowHeight > 0 && static_cast<float>(m_scrollIndex) + (rectangle.size.y - 2 * m_rowHeight) / m_rowHeight - 1 <=
                               static_cast<float>(f + 1))
        ++m_scrollIndex;
    return true;
}

bool QvNewListBoxNode::scrollUp(System& /*system*/) {
    m_scrollIndex = std::max(m_scrollIndex - 1, 0);
    return true;
}

bool QvNewListBoxNode::scrollDown(System& /*system*/) {
    // The last index is the one that still fills the view: 20 rows with 8 visible stop at 12. When
    // all rows fit, the difference is 0 or less and the outer max keeps the index at 0.
    m_scrollIndex = std::max(std::min(m_scrollIndex + 1, m_count - m_visibleCount), 0);
    return true;
}

bool QvNewListBoxNode::pageUp(System& /*system*/) {
    m_scrollIndex = std::max(m_scrollIndex - m_visibleCount, 0);
    return true;
}

bool QvNewListBoxNode::pageDown(System& system) {
    // The row count is asked afresh, while the page size is the number of rows last painted. With
    // 20 rows and 8 visible, paging from 0 goes to 8 and then to 12.
    const int rowCount = m_listBoxData != nullptr ? m_listBoxData->indexCount(system) : 0;
    m_scrollIndex = std::max(std::min(m_scrollIndex + m_visibleCount, rowCount - m_visibleCount), 0);
    return true;
}

bool QvNewListBoxNode::onPreShow(System& system, Rectangle& rectangle, Mode& mode) {
    m_width = rectangle.size.x;
    if (m_listBoxData == nullptr) return false;
    const bool result = m_listBoxData->onPreShow(system, rectangle, mode);
    // Read after the data's own onPreShow, which may have changed the focus.
    const int f = focus();
    if (f < m_scrollIndex) {
        m_scrollIndex = std::max(f, 0);
    } else if (m_rowHeight > 0) {
        // Unlike moveDown this jumps straight to the focus row. A height of 144 with rows of 12
        // gives v = 12; from scroll index 0, focus 15 passes the test (0 + 12 - 2 <= 15) and the
        // index becomes 15 - 9 = 6.
        const float v = rectangle.size.y / m_rowHeight;
        if (static_cast<float>(m_scrollIndex) + v - 2 <= static_cast<float>(f))
            m_scrollIndex = rowWithin(static_cast<double>(f) - std::trunc(static_cast<double>(v) - 3),
                                      m_listBoxData->indexCount(system));
    }
    return result;
}

// ---- update ----

void QvNewListBoxNode::dragThumb(System& system, Rectangle& rectangle, float seconds) {
    // The button state is polled, not read on each update, so a drag whose release event never
    // reaches the node still ends, at the first poll after the interval that finds the button up.
    m_dragPollTimer += seconds;
    if (m_dragPollTimer > kDragPoll) {
        m_dragPollTimer = 0;
        if (pointerButtonReleased()) {
            m_dragging = false;
            return;
        }
    }
    if (m_count <= 0) return;
    const float y = system.pointerPosition().y;
    const float d = std::fabs(std::trunc(m_lastPointerY)) - std::fabs(std::trunc(y));
    const float modifier = rows() != nullptr ? rows()->getScrollModifier() : 1.0f;
    // The pointer distance that counts as one row. With a top of 75, a margin of 25, a height of
    // 200, 20 rows and a modifier of 1 it is 300 / 20 = 15, so a movement of 40 scrolls ceil(40 /
    // 15) - 1 = 2 rows.
    const float step =
        (rectangle.position.y + m_scrollbarMargin + rectangle.size.y) / static_cast<float>(m_count) * modifier;
    if (!(std::fabs(d) > step && step > 0)) return;
    // One row for every whole step the movement passes; more rows than the list has change nothing.
    const double steps = std::ceil(static_cast<double>(std::fabs(d)) / step) - 1;
    // The cap is applied before the conversion, so a tiny step can neither overflow the int nor
    // make the loop long.
    const int rowsMoved = static_cast<int>(std::min(steps, static_cast<double>(m_count) + 1));
    for (int i = 0; i < rowsMoved; ++i) {
        if (y > m_lastPointerY)
            scrollDown(system);
        else
            scrollUp(system);
    }
    // Reached only when a step was passed; until then the old position stays, so that slow
    // movements add up.
    m_lastPointerY = y;
}

void QvNewListBoxNode::hover(System& system, Rectangle& rectangle, float seconds) {
    const Coordinate2 p = system.pointerPosition();
    const float rh = m_rowHeight;
    const float x = rectangle.position.x;
    const float y = rectangle.position.y;
    QvListBoxData* data = rows();
    if (data == nullptr ||
        !(x < p.x && p.x < x + rectangle.size.x - 20 && y + rh < p.y && p.y < y + rectangle.size.y - 1.5f * rh)) {
        m_tooltipActive = false;
        return;
    }
    // The time counts only while the pointer rests on exactly the same point. A tooltip needs more
    // than one second of that, and one already showing stays until the pointer leaves the area or
    // a later test finds no column.
    if (p.x == m_hoverPosition.x && p.y == m_hoverPosition.y) {
        m_hoverTime += seconds;
    } else {
        m_hoverPosition = Coordinate3(p.x, p.y, 0);
        m_hoverTime = 0;
    }
    if (m_hoverTime <= 1 || rh <= 0) return;
    // One row height is taken off because the rows start that far below the top. With a top of
    // 100, the pointer at 150, rows of 12 and scroll index 5: (50 - 12) / 12 truncates to 3, which
    // gives row 8.
    m_tooltipRow =
        zarn::wholeNumberOf(std::trunc((std::fabs(std::trunc(y - p.y)) - rh) / rh) + static_cast<float>(m_scrollIndex));
    const float from = std::fabs(std::trunc(x)) + p.x;
    for (int i = 1; i <= data->getNumberOfCols(); ++i) {
        const QvListBoxData::ColData* column = data->getColData(i);
        // Column i - 1 ends where column i begins; if column i has no data or an offset of 0, it
        // ends at the node's width.
        const float edge = column == nullptr || column->offset == 0 ? m_width : static_cast<float>(column->offset);
        if (from < edge) {
            m_tooltipColumn = i - 1;
            m_tooltipActive = true;
            return;
        }
    }
    m_tooltipActive = false;
}

bool QvNewListBoxNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    m_width = rectangle.size.x;
    m_clock += seconds;
    // Forgets the first click's row after a second, so that the next click starts a new pair.
    if (m_clickedRow != -1 && m_clock - m_clickTime > 1) m_clickedRow = -1;
    if (m_listBoxData == nullptr) return true;
    // Done before the commands run, so that a move starts from a real row.
    if (focus() == -1 && m_listBoxData->indexCount(system) > 0) m_listBoxData->setFocusIndex(0);
    runCommands(system, rectangle, mode);
    if (m_dragging)
        dragThumb(system, rectangle, seconds);
    else
        hover(system, rectangle, seconds);
    return true;
}

// ---- buttons ----

void QvNewListBoxNode::clickRow(System& system, Rectangle& rectangle, Mode& mode, float y) {
    const float rh = m_rowHeight;
    const int count = m_listBoxData->indexCount(system);
    if (rh <= 0 || count <= 0) return;
    m_clickTime = m_clock;
    const float t = std::fabs(std::trunc(rectangle.position.y - y));
    float r = std::trunc((t - rh) / rh);
    const float o = rows() != nullptr ? rows()->getYTextOffset() : 0.0f;
    // paintRows moves down by the text offset as well as the row height for each text, so the row
    // is worked out again with the taller step. For t = 50, rows of 12 and an offset of 3, the
    // first estimate is 3 and the result is (50 - 12 - 9) / 15, truncated to 1.
    if (o != 0 && rh + o != 0) r = std::trunc((t - rh - o * r) / (rh + o));
    const int row = rowWithin(static_cast<double>(r) + m_scrollIndex, count);
    m_listBoxData->setFocusIndex(row);
    // Only the first click of a pair is recorded. If the second lands on another row, the focus
    // differs from m_clickedRow and release does not take it for a double click.
    if (m_clickedRow == -1) m_clickedRow = row;
    runAction(system, m_focusAction, rectangle, mode);
}

bool QvNewListBoxNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int /*inputIndex*/,
                                     int /*repeat*/) {
    if (m_listBoxData == nullptr) return false;
    switch (button) {
        case Button::Upwards: moveUp(system); return false;
        case Button::Downwards: moveDown(system, rectangle); return false;
        case Button::ScrollUp: scrollUp(system); return false;
        case Button::ScrollDown: scrollDown(system); return false;
        case Button::PageUp: pageUp(system); return false;
        case Button::PageDown: pageDown(system); return false;
        case Button::Enter:
            // The flag makes the next Select press or release do nothing but clear it, so that
            // Enter does not also click the row under the pointer.
            if (mode.focusFlag() && focus() <= m_visibleCount && m_selectable) m_enterPressed = true;
            return false;
        case Button::Select: break;
        default: return false;
    }
    if (m_enterPressed) {
        m_enterPressed = false;
        return false;
    }
    // Further Select presses are ignored until a release clears the flag.
    if (m_selectHeld) return false;
    m_selectHeld = true;
    const Coordinate2 p = system.pointerPosition();
    const float rh = m_rowHeight;
    const float top = rectangle.position.y;
    const float bottom = top + rectangle.size.y;
    const float right = rectangle.position.x + rectangle.size.x;
    // The strip is 4 wider than the bar on both sides. With the right edge at 400 and a width and
    // offset of 4 it spans 388 to 400, while clicks on rows count only left of 384.
    if (right - m_scrollbarOffset - m_scrollbarWidth - 4 <= p.x && p.x <= right - m_scrollbarOffset + 4 &&
        top + 2 * rh - 2 <= p.y && p.y <= bottom - 2 * rh + 2) {
        if (m_thumbTop <= p.y && p.y <= m_thumbTop + m_thumbHeight) {
            m_dragging = true;
            m_dragPollTimer = 0;
            m_lastPointerY = p.y;
        } else if (p.y > m_thumbTop + m_thumbHeight) {
            pageDown(system);
        } else {
            pageUp(system);
        }
        return false;
    }
    if (!(p.x < right - m_scrollbarWidth - 2 * m_scrollbarOffset - 4 && top + 2 * rh - 12 < p.y &&
          p.y < bottom - 2 * rh + 12))
        return false;
    if (m_selectable) clickRow(system, rectangle, mode, p.y);
    // A true answer counts as a refused selection: the failure sound plays and the press returns
    // true. This is asked even when the list is not selectable and the focus has not moved.
    if (m_listBoxData->indexSelected(system)) {
        system.soundPlay(m_failedSelectSound, 1.0f);
        return true;
    }
    system.soundPlay(m_selectSound, 1.0f);
    return false;
}

bool QvNewListBoxNode::release(System& system, Rectangle& rectangle, Mode& mode, int button, bool inside) {
    m_dragging = false;
    m_selectHeld = false;
    if (button != Button::Select) return false;
    if (m_enterPressed) {
        m_enterPressed = false;
        return false;
    }
    const int count = m_listBoxData != nullptr ? m_listBoxData->indexCount(system) : 0;
    // A double click is two releases, with a press between them, inside one second and on one row.
    // Presses at 5.0 and 5.4 with releases at 5.1 and 5.5 qualify: the first release finds
    // m_lastReleaseTime at 0, meaning no earlier release, and only stores 5.1.
    if (inside && focus() <= count && m_clock - m_clickTime < 1 && m_lastReleaseTime != 0 &&
        m_clock - m_lastReleaseTime < 1 && m_selectable && mode.focusFlag() && m_clickedRow == focus()) {
        runAction(system, m_selectAction, rectangle, mode);
        // Going back to 0 also means a third quick release cannot pair with the second.
        m_clickTime = m_lastReleaseTime = m_clock = 0;
        m_clickedRow = -1;
        return false;
    }
    m_lastReleaseTime = m_clock;
    return true;
}

bool QvNewListBoxNode::onButtonRelease(System& system, Rectangle& rectangle, Mode& mode, int button,
                                       int /*inputIndex*/) {
    const Coordinate2 p = system.pointerPosition();
    const float rh = m_rowHeight;
    const float top = rectangle.position.y;
    const float bottom = top + rectangle.size.y;
    const bool inside = p.x < rectangle.position.x + rectangle.size.x - m_scrollbarWidth - 2 * m_scrollbarOffset &&
                        top + 1.5f * rh - 10 < p.y && p.y < bottom - 1.5f * rh + 10;
    return release(system, rectangle, mode, button, inside);
}

bool QvNewListBoxNode::onButtonReleaseOutside(System& system, Rectangle& rectangle, Mode& mode, int button,
                                              int /*inputIndex*/) {
    const Coordinate2 p = system.pointerPosition();
    const bool inside = p.x < rectangle.position.x + rectangle.size.x - m_scrollbarWidth - 2 * m_scrollbarOffset &&
                        p.y < rectangle.position.y + rectangle.size.y - 1.5f * m_rowHeight;
    return release(system, rectangle, mode, button, inside);
}

}  // namespace vosk::mosk
