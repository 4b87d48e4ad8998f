/*
 * Three picture buttons that run an action when clicked: a plain one, one that stands in a group
 * by index, and one that also shares its hover through data. In each, onUpdate chooses
 * m_currentPicture from the pointer and the index data, and onPaint draws it, so an update has to
 * come before a paint for the picture to follow the pointer. Presses test the pointer again
 * themselves and do not rely on the last update. The two group buttons send their clicks through
 * clickIndex, which writes the shared index that the updates of the group read back.
 */
#include "QvMenu/QvButtonNode.h"

#include "QvMenu/QvNodePaint.h"
#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvButtonNode, Node, "vosk::mosk::QvButtonNode");
MOSK_RUNTIME_CLASS_DEFINE(QvSelectButtonNode, QvButtonNode, "vosk::mosk::QvSelectButtonNode");
MOSK_RUNTIME_CLASS_DEFINE(QvNavigationButtonNode, QvButtonNode, "vosk::mosk::QvNavigationButtonNode");

namespace {

// Whether the index data is there and names index.
bool indexIs(System& system, Data* data, int index) {
    // The value passes through truncateToInt before the comparison. Missing data names no index,
    // so a button without the field never counts as clicked or hovered.
    return data != nullptr && truncateToInt(data->value(system)) == index;
}

// Does nothing without data, so the callers need no check of their own for an optional field.
void setIndex(System& system, Data* data, int index) {
    if (data != nullptr) data->set(system, static_cast<float>(index));
}

}  // namespace

// ---- the plain button ----

bool QvButtonNode::onStream(System& system, Stream& stream) {
    // The chain stops at the first field that fails, and the visit then fails as a whole.
    return Node::onStream(system, stream) && stream.streamPicture(system, m_picture, "Picture") &&
           stream.streamPicture(system, m_mouseOverPicture, "Mouse over picture") &&
           stream.streamAction(system, m_action, "Action", nullptr) && stream.streamFloat(m_width, "Width") &&
           stream.streamFloat(m_height, "Height");
}

bool QvButtonNode::pointerOver(System& system, const Rectangle& rectangle) const {
    return pointerInside(system, rectangle.position.x, rectangle.position.y, m_width, m_height);
}

void QvButtonNode::paintCurrent(System& system, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_currentPicture != 0) paintQuad(system, pipe, m_currentPicture, clip, rectangle, Color(1, 1, 1, 1));
}

// The action gets a fresh event that carries only the ButtonPress type; the button and the input
// index of the real press are not passed on.
void QvButtonNode::runAction(System& system, Rectangle& rectangle, Mode& mode) {
    if (m_action == nullptr) return;
    EventData event;
    event.eventType = EventData::ButtonPress;
    m_action->onEvent(system, rectangle, mode, event);
}

// The index is written before the action runs, so an action that reads it finds the new choice.
// Without index data nothing ever counts as chosen, and each click runs the action.
void QvButtonNode::clickIndex(System& system, Rectangle& rectangle, Mode& mode, Data* clickedIndex, int index) {
    if (indexIs(system, clickedIndex, index)) return;
    setIndex(system, clickedIndex, index);
    runAction(system, rectangle, mode);
}

// Until the first update m_currentPicture is 0 and paintCurrent draws nothing.
bool QvButtonNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& rectangle, float /*seconds*/) {
    m_currentPicture = pointerOver(system, rectangle) ? m_mouseOverPicture : m_picture;
    return true;
}

void QvButtonNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    paintCurrent(system, rectangle, clip, pipe);
}

bool QvButtonNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                                 int repeat) {
    if (m_action == nullptr) return true;
    if (button == Button::Select && pointerOver(system, rectangle)) runAction(system, rectangle, mode);
    // The base gets the press too, after the action, and its answer is dropped: this button takes
    // the press whether or not the pointer was over it.
    Node::onButtonPress(system, rectangle, mode, button, inputIndex, repeat);
    return true;
}

// ---- the select button ----

bool QvSelectButtonNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamPicture(system, m_picture, "Picture") &&
           stream.streamPicture(system, m_mouseOverPicture, "Mouse over picture") &&
           stream.streamPicture(system, m_clickedPicture, "Clicked picture") &&
           stream.streamAction(system, m_action, "Action", nullptr) && stream.streamInt(m_index, "Index") &&
           stream.streamData(system, m_clickedIndex, "Current clicked index", nullptr) &&
           stream.streamFloat(m_width, "Width") && stream.streamFloat(m_height, "Height");
}

bool QvSelectButtonNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& rectangle, float /*seconds*/) {
    if (m_currentPicture == 0) m_currentPicture = m_picture;
    // The chosen button returns before the pointer is tested: hovering does not replace its
    // clicked picture, and m_pointerOver keeps the value of an earlier update.
    if (indexIs(system, m_clickedIndex, m_index)) {
        m_currentPicture = m_clickedPicture;
        return true;
    }
    m_pointerOver = pointerOver(system, rectangle);
    m_currentPicture = m_pointerOver ? m_mouseOverPicture : m_picture;
    return true;
}

void QvSelectButtonNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                 EffectPipe& pipe) {
    paintCurrent(system, rectangle, clip, pipe);
}

bool QvSelectButtonNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int /*inputIndex*/,
                                       int /*repeat*/) {
    if (button == Button::Select && pointerOver(system, rectangle))
        clickIndex(system, rectangle, mode, m_clickedIndex, m_index);
    return true;
}

// ---- the navigation button ----

bool QvNavigationButtonNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamPicture(system, m_picture, "Picture") &&
           stream.streamPicture(system, m_mouseOverPicture, "Mouse over picture") &&
           stream.streamPicture(system, m_clickedPicture, "Clicked picture") &&
           stream.streamAction(system, m_action, "Action", nullptr) &&
           stream.streamBool(m_mouseOverButton, "MouseOver button") && stream.streamInt(m_index, "Index") &&
           stream.streamData(system, m_mouseOverIndex, "Current mouseover index", nullptr) &&
           stream.streamData(system, m_clickedIndex, "Current clicked index", nullptr) &&
           stream.streamData(system, m_mouseOverActive, "MouseOver active", nullptr) &&
           stream.streamFloat(m_width, "Width") && stream.streamFloat(m_height, "Height");
}

// Works in three steps whose order matters: the pointer publishes the shared hover data, the hover
// index then sets the paint state, and the clicked index has the last word. onPaint reads only
// what these steps leave.
bool QvNavigationButtonNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& rectangle, float /*seconds*/) {
    if (m_currentPicture == 0) m_currentPicture = m_picture;
    if (pointerOver(system, rectangle)) {
        m_pointerOver = true;
        setIndex(system, m_mouseOverActive, 1);
        setIndex(system, m_mouseOverIndex, m_index);
        m_currentPicture = m_mouseOverPicture;
        m_wasOver = true;
    } else {
        m_pointerOver = false;
        setIndex(system, m_mouseOverActive, 0);
        // Only the button the pointer has just left clears the index, and only while it is still
        // its own. When the pointer goes from button 1 to button 2 and button 2 updates first, the
        // index is already 2 and button 1 must not wipe it.
        if (m_wasOver && indexIs(system, m_mouseOverIndex, m_index)) setIndex(system, m_mouseOverIndex, 0);
        m_currentPicture = m_picture;
        m_wasOver = false;
    }
    if (m_mouseOverIndex != nullptr && m_mouseOverActive != nullptr) {
        if (indexIs(system, m_mouseOverIndex, m_index)) {
            if (m_mouseOverButton) {
                m_currentPicture = m_mouseOverPicture;
                m_paintState = HoverByIndex;
                // The hover here may come from the other node of the same index. With m_wasOver
                // cleared, this node does not reset the shared index at its next update; that is
                // left to the node that tracks the pointer.
                m_wasOver = false;
            } else {
                // The ordinary button steps back here while the hover button of the same index
                // draws.
                m_paintState = Suppressed;
            }
        } else {
            m_paintState = NoPaintState;
        }
    }
    if (m_clickedIndex != nullptr) {
        if (indexIs(system, m_clickedIndex, m_index)) {
            // For the clicked index the roles turn round: the hover button is suppressed and the
            // ordinary one shows its clicked picture, even while the pointer is over it.
            if (m_mouseOverButton) {
                m_paintState = Suppressed;
            } else {
                m_currentPicture = m_clickedPicture;
                m_paintState = Clicked;
            }
        } else if (m_paintState != HoverByIndex) {
            // Suppressed and Clicked left from before fall back to none here, while a hover shown
            // by index stays. An ordinary button under the pointer still does not paint, since
            // onPaint also looks at m_pointerOver.
            m_paintState = NoPaintState;
        }
    }
    return true;
}

void QvNavigationButtonNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                     EffectPipe& pipe) {
    // A hover button paints under the pointer or when the index names it, unless suppressed. An
    // ordinary one paints when it is idle with the pointer elsewhere, or when clicked.
    const bool paints = m_mouseOverButton
                            ? (m_pointerOver || m_paintState == HoverByIndex) && m_paintState != Suppressed
                            : (!m_pointerOver && m_paintState == NoPaintState) || m_paintState == Clicked;
    if (paints) paintCurrent(system, rectangle, clip, pipe);
}

bool QvNavigationButtonNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button,
                                           int /*inputIndex*/, int /*repeat*/) {
    if (button != Button::Select) return false;
    // Select is taken even when the pointer is elsewhere; only a press over the button changes the
    // index.
    if (pointerOver(system, rectangle)) clickIndex(system, rectangle, mode, m_clickedIndex, m_index);
    return true;
}

}  // namespace vosk::mosk
