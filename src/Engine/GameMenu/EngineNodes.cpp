/*
 * Menu nodes that change how the chain behind them is walked, or what is drawn, from values read
 * out of Data objects. The curser and scale nodes compute a child rectangle and pass it to the
 * base walk in place of their own, the same one for iterating, painting and updating, so that the
 * three agree on where things are. The cull node may drop the paint walk. The list node walks its
 * own items, one row each, and moves the focus among them. The picture node looks its picture up
 * while updating and draws it while painting.
 */
#include "Engine/GameMenu/EngineNodes.h"

#include <string>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Iterator.h"
#include "menuframework/Mode.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(CullVariableNode, Node, "vosk::mosk::CullVariableNode");
MOSK_RUNTIME_CLASS_DEFINE(CurserNode, Node, "vosk::mosk::CurserNode");
MOSK_RUNTIME_CLASS_DEFINE(NodeListNode, Node, "vosk::mosk::NodeListNode");
MOSK_RUNTIME_CLASS_DEFINE(ScaleNode, Node, "vosk::mosk::ScaleNode");
MOSK_RUNTIME_CLASS_DEFINE(VariablePictureNode, Node, "vosk::mosk::VariablePictureNode");

namespace {

// The three walks of a node whose chain gets a rectangle of the node's own making.
template <class N>
void iterateInChild(N& node, System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    // Computed anew on each walk, so a change in the node's Data shows at once and no stored
    // rectangle can go stale.
    Rectangle child = node.childRectangle(system, rectangle);
    iterator.iterateNext(system, node.nextNode(), child, mode);
}

// N's own iteratePaint leads here, so the call below names Node:: outright: without it the node
// would call itself without end. The child rectangle is a local, which leaves the caller's
// rectangle as it was whatever the walk does to it.
template <class N>
void paintInChild(N& node, System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    Rectangle child = node.childRectangle(system, rectangle);
    node.Node::iteratePaint(system, mode, child, clip, pipe);
}

// Qualified with Node:: for the same reason as the paint walk; the base walk's answer is handed
// back unchanged.
template <class N>
bool updateInChild(N& node, System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    Rectangle child = node.childRectangle(system, rectangle);
    return node.Node::iterateUpdate(system, mode, child, seconds);
}

}  // namespace

// ---- cull variable ----

bool CullVariableNode::onStream(System& system, Stream& stream) {
    // The base class streams first and the && chain stops at the first failure, so the fields
    // after a failed one are not streamed. The other onStream methods here follow the same
    // pattern.
    return Node::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr) &&
           stream.streamData(system, m_data, "Data", nullptr);
}

void CullVariableNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                    EffectPipe& pipe) {
    // Painting is dropped only when both Data are set and their values differ; with either one
    // missing the node paints as a plain Node. The comparison is exact, with no tolerance.
    if (m_variable != nullptr && m_data != nullptr && m_variable->value(system) != m_data->value(system)) return;
    Node::iteratePaint(system, mode, rectangle, clip, pipe);
}

// ---- curser ----

bool CurserNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_width, "Width", nullptr) &&
           stream.streamData(system, m_height, "Height", nullptr) && stream.streamData(system, m_x, "X", nullptr) &&
           stream.streamData(system, m_y, "Y", nullptr);
}

// x and y are fractions of the parent's size and give the centre of the child, while w and h are
// absolute sizes. With a parent at 100 and 200 wide, x = 0.5 and w = 20, the left edge is 0.5 *
// 200 - 10 + 100 = 190 and the centre 200. Nothing clamps the result: at x = 0 half of the child
// lies outside the parent.
Rectangle CurserNode::childRectangle(System& system, const Rectangle& r) const {
    const float w = dataValue(system, m_width, 1);
    const float h = dataValue(system, m_height, 1);
    const float x = dataValue(system, m_x, 0);
    const float y = dataValue(system, m_y, 0);
    return Rectangle(x * r.size.x - w * 0.5f + r.position.x, y * r.size.y - h * 0.5f + r.position.y, w, h);
}

void CurserNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    iterateInChild(*this, system, mode, rectangle, iterator);
}

void CurserNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    paintInChild(*this, system, mode, rectangle, clip, pipe);
}

bool CurserNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    return updateInChild(*this, system, mode, rectangle, seconds);
}

// ---- node list ----

NodeListNode::NodeListNode() : m_list(Node::absoluteClass()) {}

NodeListNode::~NodeListNode() = default;

bool NodeListNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamList(system, m_list, "Node list") &&
           stream.streamData(system, m_index, "Index", nullptr) && stream.streamFloat(m_itemHeight, "Item height") &&
           stream.streamSound(system, m_selectSound, "Select sound") &&
           stream.streamSound(system, m_upDownSound, "Up down sound");
}

// Rows are stacked from the top, each as wide as the list: with a top of 100 and a height of 20,
// item 2 starts at 140. The rows are not cut to the list's height.
Rectangle NodeListNode::itemRectangle(const Rectangle& r, int item) const {
    return Rectangle(r.position.x, r.position.y + static_cast<float>(item) * m_itemHeight, r.size.x, m_itemHeight);
}

Mode NodeListNode::itemMode(int handle) {
    // Handle 0 stands for no item, so the test for it keeps a list without focus from matching.
    // Paint and update both take the mode from here, which keeps the focused row the same in both.
    return handle != 0 && handle == m_list.focusHandle() ? Mode(3, 3, true) : Mode(1, 1, false);
}

void NodeListNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    int item = 0;
    // The row number advances in the loop's header, so an entry that is not a Node is skipped but
    // still takes up its row. onUpdate counts the same way, and must, for an item to be updated
    // where it is painted.
    for (int h = m_list.firstHandle(); h != 0; h = m_list.nextHandle(h), ++item) {
        auto* node = classCast<Node>(m_list.objectFromHandle(h));
        if (node == nullptr) continue;
        Mode mode = itemMode(h);
        Rectangle r = itemRectangle(rectangle, item);
        node->iteratePaint(system, mode, r, clip, pipe);
    }
}

bool NodeListNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& rectangle, float seconds) {
    int item = 0;
    for (int h = m_list.firstHandle(); h != 0; h = m_list.nextHandle(h), ++item) {
        auto* node = classCast<Node>(m_list.objectFromHandle(h));
        if (node == nullptr) continue;
        Mode mode = itemMode(h);
        // Set before the item's walk, so that the item already has the focus when it updates.
        if (h == m_list.focusHandle()) mode.setFocus(system, true);
        Rectangle r = itemRectangle(rectangle, item);
        (void)node->iterateUpdate(system, mode, r, seconds);
    }
    // The items' own answers are dropped: one that returns false stops neither the items after it
    // nor the list.
    return true;
}

bool NodeListNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int /*inputIndex*/,
                                 int /*repeat*/) {
    const int focus = m_list.focusHandle();
    if (button == Button::Upwards || button == Button::Downwards) {
        // A handle of 0 means that there is no neighbour on that side: the focus then stays where
        // it is and does not wrap round.
        const int to = button == Button::Upwards ? m_list.previousHandle(focus) : m_list.nextHandle(focus);
        if (to != 0) {
            m_list.setFocusHandle(to);
            // The item is told of the focus with the whole list's rectangle and mode, not with
            // those of its row.
            if (auto* node = classCast<Node>(m_list.objectFromHandle(to))) node->onGainFocus(system, rectangle, mode);
        }
    } else if (button == Button::Select && focus != 0) {
        auto* node = classCast<Node>(m_list.objectFromHandle(focus));
        if (node == nullptr) return false;
        // The focused item gets a new press event in place of the list's own, and its answer
        // becomes the list's. This path returns before the index below is written, which is sound
        // because a selection does not move the focus here.
        EventData press{EventData::ButtonPress, 0, 1.0f, 1.0f, 0.0f};
        return node->onEvent(system, rectangle, mode, press);
    }
    // Written after the move, so that the Data holds the new position; it is also written when the
    // focus stayed put or the button was another one.
    if (m_index != nullptr) m_index->set(system, static_cast<float>(m_list.indexFromHandle(m_list.focusHandle())));
    return false;
}

// ---- scale ----

bool ScaleNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_widthScale, "Width scale", nullptr) &&
           stream.streamData(system, m_heightScale, "Height scale", nullptr);
}

// The top left corner stays fixed and only the size is multiplied: 200 wide with a width scale of
// 0.5 gives 100, at the same position.
Rectangle ScaleNode::childRectangle(System& system, const Rectangle& r) const {
    return Rectangle(r.position.x, r.position.y, r.size.x * dataValue(system, m_widthScale, 1),
                     r.size.y * dataValue(system, m_heightScale, 1));
}

void ScaleNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    iterateInChild(*this, system, mode, rectangle, iterator);
}

void ScaleNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    paintInChild(*this, system, mode, rectangle, clip, pipe);
}

bool ScaleNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    return updateInChild(*this, system, mode, rectangle, seconds);
}

// ---- variable picture ----

bool VariablePictureNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_firstPart, "First part", nullptr) &&
           stream.streamData(system, m_middlePart, "Middle part", nullptr) &&
           stream.streamData(system, m_lastPart, "Last part", nullptr);
}

bool VariablePictureNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    std::string name;
    for (Data* part : {m_firstPart, m_middlePart, m_lastPart}) {
        if (part == nullptr) continue;
        // Cleared for each part, so that no text of the part before it can remain. The parts are
        // joined without a separator: "flag", "_" and "1" ask for the picture "flag_1". A part
        // that is not set adds nothing.
        char text[256] = {};
        part->stringCopy(system, text, static_cast<int>(sizeof text));
        name += text;
    }
    // Looked up on every update, so the picture follows its Data; onPaint uses the handle found
    // last.
    m_picture = system.pictureHandle(name.c_str());
    return Node::onUpdate(system, mode, rectangle, seconds);
}

void VariablePictureNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                  EffectPipe& pipe) {
    PaintData quad;
    // The quad is built from the full rectangle and the clip, so the picture is stretched to the
    // node's size.
    Style::glyphQuad(quad, clip, rectangle, rectangle.position.x, rectangle.position.y, rectangle.size.x,
                     rectangle.size.y);
    pipe.picturePaint(system, m_picture, quad);
}

}  // namespace vosk::mosk
