/*
 * Moves the pointer among tab stops and paints the focus path of a navigate tree. A manager walks
 * the nodes after it with one of three iterators: one picks the stop for a pressed button, one
 * turns an index into a position, and one turns the pointer position back into an index. All three
 * number the enabled stops from 0 in walk order, so an index stored when a page hides can place
 * the pointer when it is shown again. FocusNode changes the shared pointer position of the System
 * only for the length of a walk, then restores it.
 */
#include "menuframework/TabstopNode.h"

#include <cmath>
#include <type_traits>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"
#include "menuframework/System.h"
#include "menuframework/Tree.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(FocusNode, Node, "vosk::mosk::FocusNode");
MOSK_RUNTIME_CLASS_DEFINE(TabstopNode, Node, "vosk::mosk::TabstopNode");
MOSK_RUNTIME_CLASS_DEFINE(VariableTabstopNode, TabstopNode, "vosk::mosk::VariableTabstopNode");
MOSK_RUNTIME_CLASS_DEFINE(TabstopManagerNode, Node, "vosk::mosk::TabstopManagerNode");
MOSK_RUNTIME_CLASS_DEFINE(RememberingTabstopManagerNode, TabstopManagerNode,
                          "vosk::mosk::RememberingTabstopManagerNode");
MOSK_RUNTIME_CLASS_DEFINE(ExtendedRememberingTabstopManagerNode, TabstopManagerNode,
                          "vosk::mosk::ExtendedRememberingTabstopManagerNode");
MOSK_RUNTIME_CLASS_DEFINE(NavigateViewNode, Node, "vosk::mosk::NavigateViewNode");

// ---- focus node ----

bool FocusNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_focusX, "Focus X", nullptr) &&
           stream.streamData(system, m_focusY, "Focus Y", nullptr);
}

// The return type is deduced from the body, so this definition has to stand before the three calls
// below.
template <class Walk>
auto FocusNode::withFocus(System& system, Walk walk) {
    // A copy, not a reference: the position itself is overwritten next. An axis without data keeps
    // the real pointer coordinate, so a node with only Focus X set moves the pointer sideways
    // only.
    const Coordinate2 saved = system.pointerPosition();
    if (m_focusX != nullptr) system.pointerPosition().x = m_focusX->value(system);
    if (m_focusY != nullptr) system.pointerPosition().y = m_focusY->value(system);
    // A void walk has no result to hold while the pointer is put back, so it needs its own branch.
    // In both branches the position is restored before control goes back to the nodes before this
    // one.
    if constexpr (std::is_void_v<decltype(walk())>) {
        walk();
        system.pointerPosition() = saved;
    } else {
        auto result = walk();
        system.pointerPosition() = saved;
        return result;
    }
}

void FocusNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    withFocus(system, [&] { Node::iterateIterator(system, mode, rectangle, iterator); });
}

void FocusNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    withFocus(system, [&] { Node::iteratePaint(system, mode, rectangle, clip, pipe); });
}

bool FocusNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    return withFocus(system, [&] { return Node::iterateUpdate(system, mode, rectangle, seconds); });
}

// ---- tab stops ----

bool TabstopNode::isEnabledTabstop(System& system, Node* node) {
    // Every index a manager handles counts only stops that pass this test, so enabling or
    // disabling one stop shifts the index of those that come after it in the walk.
    auto* tabstop = classCast<TabstopNode>(node);
    return tabstop != nullptr && tabstop->isEnabled(system);
}

bool VariableTabstopNode::onStream(System& system, Stream& stream) {
    return TabstopNode::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr);
}

bool VariableTabstopNode::isEnabled(System& system) {
    return m_variable != nullptr && m_variable->value(system) != 0.0f;
}

// ---- managers ----

bool TabstopManagerNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int /*inputIndex*/,
                                       int /*repeat*/) {
    // A lock count above 0 leaves the button unhandled and the pointer where it is.
    if (system.focusLockCount() > 0) return false;
    // The range test relies on the four direction buttons having consecutive values, from
    // Leftwards to Downwards.
    const bool direction = button >= Button::Leftwards && button <= Button::Downwards;
    if (!direction && button != Button::Tab) return false;
    // The walker copies the pointer position as its origin now, so a FocusNode that changes the
    // position during the walk does not disturb the distances.
    TabstopIterator walker(system, system.pointerPosition(), button);
    walker.iterate(system, nextNode(), rectangle, mode);
    // Runs before the pointer moves: the move is made by the walker's destructor, when this method
    // returns. True is answered even when no stop was found.
    onIndexSet(system, walker.bestIndex());
    return true;
}

void TabstopManagerNode::placePointer(System& system, Rectangle& rectangle, Mode& mode, int index) {
    FindTabstopIndexCoordinateIterator walker(system, index);
    walker.iterate(system, nextNode(), rectangle, mode);
    // Read after the walk is over, so the position written here is not undone by a FocusNode
    // passed on the way.
    system.pointerPosition() = walker.coordinate();
}

int TabstopManagerNode::indexUnderPointer(System& system, Rectangle& rectangle, Mode& mode) {
    FindTabstopCoordinateIndexIterator walker(system.pointerPosition());
    walker.iterate(system, nextNode(), rectangle, mode);
    return walker.index();
}

bool RememberingTabstopManagerNode::onPreShow(System& system, Rectangle& rectangle, Mode& mode) {
    // The flag lets a run of show events place the pointer once; only a hide arms it again.
    // Gaining focus has no such guard and places the pointer each time.
    if (m_shown) return false;
    m_shown = true;
    placePointer(system, rectangle, mode, m_index);
    return false;
}

bool RememberingTabstopManagerNode::onGainFocus(System& system, Rectangle& rectangle, Mode& mode) {
    placePointer(system, rectangle, mode, m_index);
    return false;
}

bool RememberingTabstopManagerNode::onPreHide(System& system, Rectangle& rectangle, Mode& mode) {
    if (!m_shown) return false;
    m_shown = false;
    // Asks for the stop under the pointer rather than trusting m_index, because the pointer may
    // have got there by Tab or by other movement, neither of which updates m_index. The result is
    // -1 when there is no enabled stop, and placePointer later treats that as 0.
    m_index = indexUnderPointer(system, rectangle, mode);
    return false;
}

void RememberingTabstopManagerNode::onIndexSet(System& /*system*/, int index) {
    // -1 means that no direction button chose a stop, so the last known index is kept.
    if (index != -1) m_index = index;
}

bool ExtendedRememberingTabstopManagerNode::onStream(System& system, Stream& stream) {
    return TabstopManagerNode::onStream(system, stream) && stream.streamData(system, m_indexData, "Index", nullptr);
}

void ExtendedRememberingTabstopManagerNode::place(System& system, Rectangle& rectangle, Mode& mode) {
    // Without index data the pointer stays where it is. A value of 2.9 becomes 2 and selects the
    // third enabled stop.
    if (m_indexData != nullptr) placePointer(system, rectangle, mode, truncateToInt(m_indexData->value(system)));
}

bool ExtendedRememberingTabstopManagerNode::onPreShow(System& system, Rectangle& rectangle, Mode& mode) {
    if (m_shown) return false;
    m_shown = true;
    place(system, rectangle, mode);
    return false;
}

bool ExtendedRememberingTabstopManagerNode::onGainFocus(System& system, Rectangle& rectangle, Mode& mode) {
    place(system, rectangle, mode);
    return false;
}

bool ExtendedRememberingTabstopManagerNode::onPreHide(System& system, Rectangle& rectangle, Mode& mode) {
    if (!m_shown) return false;
    m_shown = false;
    if (m_indexData != nullptr) {
        // Stored as a float because data objects hold floats here; -1 for no stop is stored too
        // and counts as 0 when the pointer is next placed.
        m_indexData->set(system, static_cast<float>(indexUnderPointer(system, rectangle, mode)));
    }
    return false;
}

void ExtendedRememberingTabstopManagerNode::onIndexSet(System& system, int index) {
    if (index != -1 && m_indexData != nullptr) m_indexData->set(system, static_cast<float>(index));
}

// ---- walkers ----

TabstopIterator::TabstopIterator(System& system, Coordinate2 origin, int direction)
    : Iterator(ShownPage), m_system(system), m_origin(origin), m_best(origin), m_direction(direction) {}

// m_best starts as the origin, so a walk that finds nothing moves the pointer to where it already
// was. The System must outlive the walker, which holds it by reference.
TabstopIterator::~TabstopIterator() { m_system.pointerMove(m_best.x, m_best.y); }

void TabstopIterator::check(const Coordinate2& offset, const Coordinate2& centre) {
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // 0 stands for "nothing found yet". It cannot be a real distance, since the callers demand a
    // non-zero offset on the pressed axis. Of two stops equally far away, the one met first stays.
    if (m_bestDistance == 0 || m_bestDistance > distance) {
        m_best = centre;
        m_bestDistance = distance;
        m_bestIndex = m_count;
    }
}

void TabstopIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr) return;
    if (TabstopNode::isEnabledTabstop(system, node)) {
        const Coordinate2 centre = rectangleCentre(rectangle);
        // The offset is measured from pointer to stop, with y growing downwards. An offset of (30,
        // -40) has ay 40 above ax 30, so it is a candidate for Upwards alone, at distance 50. An
        // offset on the exact diagonal, such as (40, 40), belongs to no direction.
        const Coordinate2 d(centre.x - m_origin.x, centre.y - m_origin.y);
        const float ax = std::fabs(d.x);
        const float ay = std::fabs(d.y);
        switch (m_direction) {
            case Button::Leftwards:
                if (d.x < 0 && ay < ax) check(d, centre);
                break;
            case Button::Rightwards:
                if (d.x > 0 && ay < ax) check(d, centre);
                break;
            case Button::Upwards:
                if (d.y < 0 && ay > ax) check(d, centre);
                break;
            case Button::Downwards:
                if (d.y > 0 && ay > ax) check(d, centre);
                break;
            case Button::Tab:
                // m_bestDistance is the state: 0 before the first, 1 after it, 2 once the one
                // under the pointer has passed, 3 once the one after it is taken.
                if (m_bestDistance == 2) {
                    m_best = centre;
                    m_bestDistance = 3;
                } else if (m_bestDistance < 2) {
                    // The first stop is kept as the answer until a better one turns up, which
                    // makes Tab wrap. With stops A, B and C and the pointer on B, A is noted, B
                    // sets state 2 and C is taken; with the pointer on C nothing follows, so A
                    // remains.
                    if (m_bestDistance == 0) {
                        m_best = centre;
                        m_bestDistance = 1;
                    }
                    // The match is exact, so a pointer off every centre leads Tab to the first
                    // stop. It is tested after the first stop is noted, so a pointer on the first
                    // stop goes on to the second.
                    if (centre.x == m_origin.x && centre.y == m_origin.y) m_bestDistance = 2;
                }
                break;
            default: break;
        }
        // Counts stops outside the pressed direction as well, which keeps m_bestIndex in the
        // numbering that placePointer uses. It follows the check, so the first stop is 0.
        ++m_count;
    }
    // Hands the walk on through the node itself, which lets a node such as FocusNode act around
    // the rest of it.
    node->iterateIterator(system, mode, rectangle, *this);
}

// m_count starts at -1 and the walk stops when it equals m_index, so an unclamped index of -1
// would end the walk before the first node.
FindTabstopIndexCoordinateIterator::FindTabstopIndexCoordinateIterator(System& system, int index)
    : Iterator(ShownPage), m_index(index < 0 ? 0 : index), m_coordinate(system.pointerPosition()) {}

void FindTabstopIndexCoordinateIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr || m_count == m_index) return;
    // The short circuit keeps m_count unchanged for nodes that are not enabled stops.
    if (TabstopNode::isEnabledTabstop(system, node) && ++m_count == m_index) {
        m_coordinate = rectangleCentre(rectangle);
        return;
    }
    node->iterateIterator(system, mode, rectangle, *this);
}

void FindTabstopCoordinateIndexIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr || m_found) return;
    if (TabstopNode::isEnabledTabstop(system, node)) {
        const Coordinate2 centre = rectangleCentre(rectangle);
        const float dx = centre.x - m_coordinate.x;
        const float dy = centre.y - m_coordinate.y;
        // Compares the squared distance, which needs no root. The count goes up after the match
        // too, so m_index ends on the matching stop, and m_found stops the walk there.
        if (dx * dx + dy * dy < 1) m_found = true;
        ++m_index;
    }
    node->iterateIterator(system, mode, rectangle, *this);
}

// ---- navigate view ----

namespace {

constexpr int kNavigateTextSize = 512;
const Color kFocusColour(1, 1, 0, 1);
const Color kTextColour(1, 1, 1, 1);

// The focus path of tree as text; first and last are the focus item's characters (last below
// first when it has none).
int navigateText(System& system, Tree& tree, TreeObject* focus, char* text, int& first, int& last) {
    text[0] = 0;
    first = 0;
    last = -1;
    if (focus == nullptr) return 0;
    TreeObject* item = focus;
    while (Tree::parent(item) != nullptr) item = Tree::parent(item);
    // With "Main", "Options" and "Sound" and the focus on "Options", the text is "Main - Options -
    // Sound", first is 7, last is 13 and the length is 22.
    int length = 0;
    for (; item != nullptr; item = Tree::child(item)) {
        const int copied = tree.copyDescription(system, item, text + length, kNavigateTextSize - length);
        if (item == focus) {
            first = length;
            last = length + copied - 1;
        }
        length += copied;
        // An empty description gets no separator, nor does the final item. The size test leaves
        // room for the three characters and the terminating zero.
        if (copied > 0 && Tree::child(item) != nullptr && length + 3 < kNavigateTextSize) {
            Memory::stringCopy(text + length, " - ");
            length += 3;
        }
    }
    return length;
}

float characterAdvance(System& system, int character, int font) {
    CharacterMetrics metrics;
    system.charMetrics(character, font, metrics);
    return metrics.before + metrics.width + metrics.after;
}

void colourQuad(PaintData& quad, const Color& colour) {
    quad.sourceBlend = 7;       // "Source alpha"
    quad.destinationBlend = 8;  // "One minus source alpha"
    for (Vertex& v : quad.vertices) v.color = colour;
}

}  // namespace

bool NavigateViewNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) &&
           stream.streamTree(system, m_tree, "Navigate tree", NavigateTree::absoluteClass()) &&
           stream.streamFont(system, m_font, "Font");
}

bool NavigateViewNode::onUpdate(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) {
    auto* tree = classCast<NavigateTree>(m_tree);
    if (!m_hiding && tree != nullptr) m_focusCopy = tree->focusHandle();
    return true;
}

bool NavigateViewNode::onPreHide(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/) {
    m_hiding = true;
    return false;
}

bool NavigateViewNode::onPostHide(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/) {
    m_hiding = false;
    return false;
}

void NavigateViewNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                               EffectPipe& pipe) {
    auto* tree = classCast<NavigateTree>(m_tree);
    if (tree == nullptr) return;
    char text[kNavigateTextSize];
    int first = 0;
    int last = -1;
    const int length = navigateText(system, *tree, tree->focusHandle(), text, first, last);
    const float fontHeight = system.fontHeight(m_font);
    float baseline = rectangle.position.y + fontHeight;
    // Each pass paints one line, ending at a newline or at the end of the text. Starting the next
    // at end + 1 skips the newline and ends the loop after the last line.
    for (int start = 0; start <= length;) {
        int end = start;
        float width = 0;
        // The width has to be known before the first glyph to centre the line: 120 units of text
        // in a rectangle 200 wide start 40 in. Carriage returns are left out here and in the
        // painting loop alike, or the two would disagree.
        for (; end < length && text[end] != '\n'; ++end) {
            if (text[end] != '\r') width += characterAdvance(system, static_cast<unsigned char>(text[end]), m_font);
        }
        float pen = rectangle.position.x + (rectangle.size.x - width) * 0.5f;
        float underlineFrom = 0;
        float underlineTo = 0;
        bool underlined = false;
        for (int i = start; i < end; ++i) {
            if (text[i] == '\r') continue;
            // The cast keeps bytes above 127 from becoming negative character codes where char is
            // signed.
            const int character = static_cast<unsigned char>(text[i]);
            CharacterMetrics metrics;
            system.charMetrics(character, m_font, metrics);
            const bool focused = i >= first && i <= last;
            if (focused && !underlined) {
                underlined = true;
                // Taken before the space in front of the glyph is added, as underlineTo is taken
                // after the space behind it, so the underline spans the full advance of the focus
                // item.
                underlineFrom = pen;
            }
            pen += metrics.before;
            PaintData quad;
            Style::glyphQuad(quad, clip, rectangle, pen, baseline - metrics.baseline, metrics.width, metrics.height);
            colourQuad(quad, focused ? kFocusColour : kTextColour);
            // A false answer from the pipe ends the painting of the whole text, underline
            // included.
            if (!pipe.charPaint(system, character, m_font, i, quad)) return;
            pen += metrics.width + metrics.after;
            if (focused) underlineTo = pen;
        }
        if (first < last && underlined && underlineTo != underlineFrom) {
            PaintData line;
            Rectangle flat;
            Style::glyphQuad(line, clip, flat, underlineFrom, rectangle.position.y + fontHeight + 1,
                             underlineTo - underlineFrom, 1);
            colourQuad(line, kFocusColour);
            pipe.picturePaint(system, 0, line);
        }
        baseline += fontHeight;
        start = end + 1;
    }
}

}  // namespace vosk::mosk
