#include "menuframework/LayoutNode.h"

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Iterator.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(TransformNode, Node, "vosk::mosk::TransformNode");
MOSK_RUNTIME_CLASS_DEFINE(WindowNode, TransformNode, "vosk::mosk::WindowNode");
MOSK_RUNTIME_CLASS_DEFINE(DragWindowNode, WindowNode, "vosk::mosk::DragWindowNode");
MOSK_RUNTIME_CLASS_DEFINE(TranslateNode, Node, "vosk::mosk::TranslateNode");
MOSK_RUNTIME_CLASS_DEFINE(ZoomNode, Node, "vosk::mosk::ZoomNode");
MOSK_RUNTIME_CLASS_DEFINE(SplitNode, Node, "vosk::mosk::SplitNode");
MOSK_RUNTIME_CLASS_DEFINE(ClipNode, Node, "vosk::mosk::ClipNode");
MOSK_RUNTIME_CLASS_DEFINE(CullNode, Node, "vosk::mosk::CullNode");
MOSK_RUNTIME_CLASS_DEFINE(DisableNode, Node, "vosk::mosk::DisableNode");
MOSK_RUNTIME_CLASS_DEFINE(StickyNode, Node, "vosk::mosk::StickyNode");

namespace {

// The walks of a mode owner's subtree are enabled while the parent's target level is at least 1.
bool parentEnabled(const Mode& parent) { return parent.targetLevel() >= 1; }

// Whether the pointer lies in the rectangle, edges included, for a parent mode with its pointer flag.
bool pointerInside(System& system, const Mode& parent, const Rectangle& r) {
    if (!parent.pointerFlag()) return false;
    const Coordinate2& p = system.pointerPosition();
    return r.position.x <= p.x && p.x <= r.position.x + r.size.x && r.position.y <= p.y &&
           p.y <= r.position.y + r.size.y;
}

// The stage a mode owner paints its subtree through: when the incoming stage carries an effect, a
// stage of its own (storage) with the mode's paint direction and level; else the incoming one.
EffectPipe& modeStage(System& system, Node* owner, Mode& mode, EffectPipe& pipe, EffectPipe& storage) {
    if (pipe.m_effect == nullptr) return pipe;
    storage = EffectPipe(&pipe, nullptr, 1);
    storage.m_paintDirection = mode.paintDirection(system, owner);
    storage.m_modeLevel = mode.currentLevel();
    return storage;
}

}  // namespace

// ---- transform ----

bool TransformNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamFloat(m_position.x, "X") &&
           stream.streamFloat(m_position.y, "Y") && stream.streamFloat(m_size.x, "Width") &&
           stream.streamFloat(m_size.y, "Height") &&
           stream.streamChildNode(system, m_transformed, "Transformed node", nullptr);
}

Node*& TransformNode::nextNode(int index) { return index == 1 ? m_transformed : Node::nextNode(); }

void TransformNode::setNextNode(int index, Node* node) {
    if (index == 0) Node::nextNode() = node;
    if (index == 1) m_transformed = node;
}

Rectangle TransformNode::childRectangle(const Rectangle& parent) const {
    Rectangle child(parent.position.x + m_position.x, parent.position.y + m_position.y, m_size.x, m_size.y);
    child.depth = parent.depth;
    return child;
}

bool TransformNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    Rectangle child = childRectangle(rectangle);
    m_mode.update(system, m_transformed, this, child, seconds, pointerInside(system, mode, child), parentEnabled(mode));
    if (m_transformed != nullptr && !m_transformed->iterateUpdate(system, m_mode, child, seconds)) return false;
    return Node::iterateUpdate(system, mode, rectangle, seconds);
}

void TransformNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    Rectangle child = childRectangle(rectangle);
    onPaint(system, mode, child, clip, pipe);
    if (m_transformed != nullptr) {
        EffectPipe storage;
        m_transformed->iteratePaint(system, m_mode, child, clip, modeStage(system, this, m_mode, pipe, storage));
    }
    if (Node* next = Node::nextNode()) next->iteratePaint(system, mode, rectangle, clip, pipe);
}

void TransformNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    Rectangle child = childRectangle(rectangle);
    iterator.iterateChild(system, m_transformed, child, m_mode);
    iterator.iterateNext(system, Node::nextNode(), rectangle, mode);
}

void TransformNode::iterateFlushCache() {
    if (m_transformed != nullptr) m_transformed->iterateFlushCache();
    Node::iterateFlushCache();
}

// ---- drag window ----

bool DragWindowNode::onButtonPress(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, int button,
                                   int /*inputIndex*/, int /*repeat*/) {
    if (button != Button::Select) return false;
    m_dragPosition = system.pointerPosition();
    m_dragging = true;
    return true;
}

bool DragWindowNode::onButtonRelease(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, int button,
                                     int /*inputIndex*/) {
    if (button != Button::Select) return false;
    m_dragging = false;
    return true;
}

bool DragWindowNode::onPointerMove(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/) {
    if (!m_dragging) return false;
    const Coordinate2 pointer = system.pointerPosition();
    m_position.x += pointer.x - m_dragPosition.x;
    m_position.y += pointer.y - m_dragPosition.y;
    m_dragPosition = pointer;
    return true;
}

bool DragWindowNode::onPointerMoveOutside(System& system, Rectangle& rectangle, Mode& mode) {
    return onPointerMove(system, rectangle, mode);
}

// ---- translate ----

bool TranslateNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_x, "X", nullptr) &&
           stream.streamData(system, m_y, "Y", nullptr);
}

Rectangle TranslateNode::moved(System& system, const Rectangle& rectangle) const {
    Rectangle out = rectangle;
    out.position.x += dataValue(system, m_x, 0);
    out.position.y += dataValue(system, m_y, 0);
    return out;
}

bool TranslateNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    Rectangle to = moved(system, rectangle);
    m_mode.update(system, Node::nextNode(), this, to, seconds, pointerInside(system, mode, rectangle),
                  parentEnabled(mode));
    return Node::iterateUpdate(system, m_mode, to, seconds);
}

void TranslateNode::iteratePaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                 EffectPipe& pipe) {
    Rectangle to = moved(system, rectangle);
    EffectPipe storage;
    Node::iteratePaint(system, m_mode, to, clip, modeStage(system, this, m_mode, pipe, storage));
}

void TranslateNode::iterateIterator(System& system, Mode& /*mode*/, Rectangle& rectangle, Iterator& iterator) {
    Rectangle to = moved(system, rectangle);
    iterator.iterateNext(system, Node::nextNode(), to, m_mode);
}

// ---- zoom ----

bool ZoomNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_z, "Z", nullptr);
}

Rectangle ZoomNode::zoomed(System& system, const Rectangle& rectangle) const {
    Rectangle out = rectangle;
    out.depth += dataValue(system, m_z, 0);
    return out;
}

bool ZoomNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    Node* next = Node::nextNode();
    if (next == nullptr) return true;
    Rectangle to = zoomed(system, rectangle);
    return next->iterateUpdate(system, mode, to, seconds);
}

void ZoomNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    Node* next = Node::nextNode();
    if (next == nullptr) return;
    Rectangle to = zoomed(system, rectangle);
    next->iteratePaint(system, mode, to, clip, pipe);
}

void ZoomNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    if (Node::nextNode() == nullptr) return;
    Rectangle to = zoomed(system, rectangle);
    iterator.iterateNext(system, Node::nextNode(), to, mode);
}

// ---- split ----

bool SplitNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamChildNode(system, m_split, "Split node", nullptr);
}

Node*& SplitNode::nextNode(int index) { return index == 1 ? m_split : Node::nextNode(); }

void SplitNode::setNextNode(int index, Node* node) {
    if (index == 0) Node::nextNode() = node;
    if (index == 1) m_split = node;
}

bool SplitNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (m_split != nullptr && !m_split->iterateUpdate(system, mode, rectangle, seconds)) return false;
    return Node::iterateUpdate(system, mode, rectangle, seconds);
}

void SplitNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_split != nullptr) m_split->iteratePaint(system, mode, rectangle, clip, pipe);
    Node::iteratePaint(system, mode, rectangle, clip, pipe);
}

void SplitNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    iterator.iterateChild(system, m_split, rectangle, mode);
    iterator.iterateNext(system, Node::nextNode(), rectangle, mode);
}

void SplitNode::iterateFlushCache() {
    if (m_split != nullptr) m_split->iterateFlushCache();
    Node::iterateFlushCache();
}

// ---- clip ----

void ClipNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* /*clip*/, EffectPipe& pipe) {
    Rectangle own = rectangle;
    Node::iteratePaint(system, mode, rectangle, &own, pipe);
}

// ---- cull ----

bool CullNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_data, "Data", nullptr) &&
           stream.streamFloat(m_inTime, "In time") && stream.streamFloat(m_outTime, "Out time");
}

bool CullNode::culled(System& system) const { return m_data != nullptr && m_data->value(system) == 0.0f; }

bool CullNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    Node* next = Node::nextNode();
    if (next == nullptr) return true;
    if (culled(system)) {
        if (m_visibility > 0) m_visibility = m_outTime == 0 ? 0.0f : m_visibility - seconds / m_outTime;
        if (!(m_visibility > 0)) m_visibility = 0;  // a time that is not a number ends the fade too
    } else {
        if (m_visibility < 1) m_visibility = m_inTime == 0 ? 1.0f : m_visibility + seconds / m_inTime;
        if (!(m_visibility < 1)) m_visibility = 1;
    }
    if (m_visibility == 0) return true;
    return next->iterateUpdate(system, mode, rectangle, seconds);
}

void CullNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    Node* next = Node::nextNode();
    if (next == nullptr || m_visibility <= 0) return;
    if (m_visibility >= 1) {
        next->iteratePaint(system, mode, rectangle, clip, pipe);
        return;
    }
    EffectPipe fading(&pipe, nullptr, 1);
    fading.m_showLevel = m_visibility * pipe.m_showLevel;
    fading.m_paintDirection = culled(system) ? -1.0f : 1.0f;
    next->iteratePaint(system, mode, rectangle, clip, fading);
}

void CullNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    if (m_visibility != 0) iterator.iterateNext(system, Node::nextNode(), rectangle, mode);
}

// ---- disable ----

bool DisableNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_disableData, "Disable data", nullptr);
}

bool DisableNode::onLoad(System& system, IStream& stream) {
    if (!Node::onLoad(system, stream)) return false;
    m_enabled = m_disableData == nullptr || m_disableData->value(system) != 0.0f;
    return true;
}

bool DisableNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (m_disableData == nullptr) {
        m_enabled = true;
    } else {
        const bool zero = m_disableData->value(system) == 0.0f;
        if (m_enabled && zero) m_enabled = false;
        if (!m_enabled && !zero) m_enabled = true;
    }
    m_mode.update(system, this, Node::nextNode(), rectangle, seconds, mode.pointerFlag(),
                  m_enabled && parentEnabled(mode));
    return Node::iterateUpdate(system, m_mode, rectangle, seconds);
}

void DisableNode::iteratePaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                               EffectPipe& pipe) {
    EffectPipe storage;
    Node::iteratePaint(system, m_mode, rectangle, clip, modeStage(system, this, m_mode, pipe, storage));
}

void DisableNode::iterateIterator(System& system, Mode& /*mode*/, Rectangle& rectangle, Iterator& iterator) {
    if (!m_enabled && iterator.searchMode() != Iterator::All) return;
    iterator.iterateNext(system, Node::nextNode(), rectangle, m_mode);
}

// ---- sticky ----

bool StickyNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr) &&
           stream.streamData(system, m_data, "Data", nullptr);
}

bool StickyNode::dataEqualsValue(System& system) {
    return m_variable != nullptr && m_data != nullptr && m_variable->value(system) == m_data->value(system);
}

bool StickyNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (dataEqualsValue(system)) {
        m_mode.update(system, this, Node::nextNode(), rectangle, seconds, mode.pointerFlag(), parentEnabled(mode),
                      4.0f);
    } else {
        m_mode.update(system, this, Node::nextNode(), rectangle, seconds, mode.pointerFlag(), parentEnabled(mode));
    }
    return Node::iterateUpdate(system, m_mode, rectangle, seconds);
}

void StickyNode::iteratePaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    EffectPipe storage;
    Node::iteratePaint(system, m_mode, rectangle, clip, modeStage(system, this, m_mode, pipe, storage));
}

void StickyNode::iterateIterator(System& system, Mode& /*mode*/, Rectangle& rectangle, Iterator& iterator) {
    iterator.iterateNext(system, Node::nextNode(), rectangle, m_mode);
}

}  // namespace vosk::mosk
