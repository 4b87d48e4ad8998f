#include "menuframework/ContentNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Iterator.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(TextNode, Node, "vosk::mosk::TextNode");
MOSK_RUNTIME_CLASS_DEFINE(PictureNode, Node, "vosk::mosk::PictureNode");
MOSK_RUNTIME_CLASS_DEFINE(SliderNode, Node, "vosk::mosk::SliderNode");
MOSK_RUNTIME_CLASS_DEFINE(EditNode, Node, "vosk::mosk::EditNode");

namespace {

bool contentPointerInside(System& system, const Mode& parent, const Rectangle& r) {
    if (!parent.pointerFlag()) return false;
    const Coordinate2& p = system.pointerPosition();
    return r.position.x <= p.x && p.x <= r.position.x + r.size.x && r.position.y <= p.y &&
           p.y <= r.position.y + r.size.y;
}

}  // namespace

// ---- text ----

bool TextNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_string, "String", nullptr) &&
           stream.streamStyle(system, m_style, "Style", nullptr);
}

void TextNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_string != nullptr) Style::paint(system, m_style, rectangle, clip, pipe, m_string, 0);
}

// ---- picture ----

bool PictureNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamPicture(system, m_picture, "Picture");
}

void PictureNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    PaintData quad;
    Style::glyphQuad(quad, clip, rectangle, rectangle.position.x, rectangle.position.y, rectangle.size.x,
                     rectangle.size.y);
    pipe.picturePaint(system, m_picture, quad);
}

// ---- slider ----

bool SliderNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamChildNode(system, m_cursorNode, "Cursor node", nullptr) &&
           stream.streamData(system, m_data, "Data", nullptr) && stream.streamFloat(m_minimum, "Minimum value") &&
           stream.streamFloat(m_maximum, "Maximum value") && stream.streamFloat(m_numberVisible, "Number visible");
}

Node*& SliderNode::nextNode(int index) { return index == 1 ? m_cursorNode : Node::nextNode(); }

void SliderNode::setNextNode(int index, Node* node) {
    if (index == 0) Node::nextNode() = node;
    if (index == 1) m_cursorNode = node;
}

float SliderNode::sliderWidth(Coordinate2& size) {
    if (!hasRange()) return 0;
    return size.x / std::fabs(m_maximum - m_minimum) * m_numberVisible;
}

void SliderNode::calculateCursorRectangleFromNodeRect(Rectangle& rectangle) {
    rectangle.position.x += m_cursorOffset;
    rectangle.size.x = sliderWidth(rectangle.size);
}

Rectangle SliderNode::cursorRectangle(const Rectangle& rectangle) {
    Rectangle cursor = rectangle;
    calculateCursorRectangleFromNodeRect(cursor);
    return cursor;
}

void SliderNode::alignValue(System& system, Coordinate2& size) {
    if (m_data == nullptr || !hasRange()) return;
    m_cursorOffset = (m_data->value(system) - m_minimum) * (size.x - sliderWidth(size)) / (m_maximum - m_minimum);
}

void SliderNode::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    Rectangle cursor = cursorRectangle(rectangle);
    iterator.iterateChild(system, m_cursorNode, cursor, m_mode);
    iterator.iterateNext(system, Node::nextNode(), rectangle, mode);
}

void SliderNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_cursorNode != nullptr && hasRange()) {
        Rectangle cursor = cursorRectangle(rectangle);
        if (pipe.m_effect != nullptr) {
            EffectPipe stage(&pipe, nullptr, 1);
            stage.m_paintDirection = m_mode.paintDirection(system, this);
            stage.m_modeLevel = std::fabs(m_mode.currentLevel());
            m_cursorNode->iteratePaint(system, m_mode, cursor, clip, stage);
        } else {
            m_cursorNode->iteratePaint(system, m_mode, cursor, clip, pipe);
        }
    }
    Node::iteratePaint(system, mode, rectangle, clip, pipe);
}

bool SliderNode::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    Rectangle cursor = cursorRectangle(rectangle);
    const bool inside = contentPointerInside(system, mode, cursor);
    const bool enabled = std::fabs(mode.targetLevel()) >= 1;
    m_mode.update(system, this, m_cursorNode, cursor, seconds, inside, enabled);
    if (m_cursorNode != nullptr && !m_cursorNode->iterateUpdate(system, m_mode, cursor, seconds)) return false;
    return Node::iterateUpdate(system, mode, rectangle, seconds);
}

bool SliderNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int /*inputIndex*/,
                               int repeat) {
    if (mode.isLockedFocus(system) || button != Button::Select || repeat != 1 || !hasRange()) return false;
    system.increaseLockCount();
    const float px = std::clamp(system.pointerPosition().x - rectangle.position.x, 0.0f, rectangle.size.x);
    m_grabOffset = px - m_cursorOffset;
    const float w = sliderWidth(rectangle.size);
    // The cursor moves by whole widths towards the press until the press lies on it or the track
    // ends; the steps are counted at once, so that a narrow cursor costs no more than a wide one.
    if (w > 0) {
        if (m_grabOffset < 0) {
            const float steps = std::ceil(-m_grabOffset / w);
            if (m_cursorOffset - steps * w < 0) {
                m_grabOffset = px;
                m_cursorOffset = 0;
            } else {
                m_cursorOffset -= steps * w;
                m_grabOffset += steps * w;
            }
        } else if (m_grabOffset > w) {
            const float steps = std::ceil((m_grabOffset - w) / w);
            if (m_cursorOffset + steps * w + w >= rectangle.size.x) {
                m_cursorOffset = rectangle.size.x - w;
                m_grabOffset = px - m_cursorOffset;
            } else {
                m_cursorOffset += steps * w;
                m_grabOffset -= steps * w;
            }
        }
    }
    onUpdate(system, mode, rectangle, 0);
    return true;
}

bool SliderNode::release(System& system, Rectangle& rectangle, int button) {
    if (button == Button::Select && system.focusLockCount() > 0) {
        system.decreaseLockCount();
        alignValue(system, rectangle.size);
    }
    return false;
}

bool SliderNode::onButtonRelease(System& system, Rectangle& rectangle, Mode& /*mode*/, int button, int /*inputIndex*/) {
    return release(system, rectangle, button);
}

bool SliderNode::onButtonReleaseOutside(System& system, Rectangle& rectangle, Mode& /*mode*/, int button,
                                        int /*inputIndex*/) {
    return release(system, rectangle, button);
}

bool SliderNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float /*seconds*/) {
    if (m_data == nullptr || !hasRange()) return true;
    if (!mode.isLockedFocus(system)) {
        alignValue(system, rectangle.size);
        return true;
    }
    const float x =
        std::clamp(system.pointerPosition().x, rectangle.position.x, rectangle.position.x + rectangle.size.x);
    const float px = x - rectangle.position.x;
    const float w = sliderWidth(rectangle.size);
    const float track = rectangle.size.x - w;
    m_cursorOffset = px - m_grabOffset;
    if (m_cursorOffset < 0) m_cursorOffset = 0;
    if (m_cursorOffset > track) m_cursorOffset = track;
    // A cursor as wide as the track leaves it no room to move: the value is the minimum.
    const float value = track > 0 ? m_minimum + m_cursorOffset * (m_maximum - m_minimum) / track : m_minimum;
    m_data->set(system, value);
    return true;
}

// ---- edit field ----

bool EditNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamFont(system, m_font, "Font") &&
           stream.streamData(system, m_string, "String", nullptr) &&
           stream.streamInt(m_maxCharacters, "Max characters(-1 = no limit)");
}

bool EditNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    Node::onUpdate(system, mode, rectangle, seconds);
    m_blinkTimer += seconds;
    if (m_blinkTimer >= kBlink) m_blinkTimer = -kBlink;
    return true;
}

char* EditNode::editCopy(System& system, int& length) {
    length = m_string->stringLength(system);
    m_cursor = std::clamp(m_cursor, 0, length);
    // Room for the text, its terminator and one character more.
    char* text = Memory::stringCreate(static_cast<unsigned>(length) + 2);
    m_string->stringCopy(system, text, length + 1);
    text[length] = 0;
    text[length + 1] = 0;
    return text;
}

bool EditNode::onButtonPress(System& system, Rectangle& rectangle, Mode& /*mode*/, int button, int inputIndex,
                             int /*repeat*/) {
    if (inputIndex != 1) return false;
    if (button == Button::Select) {
        if (m_active) {
            m_active = false;
            system.decreaseLockCount();
            return false;
        }
        m_active = true;
        system.increaseLockCount();
    }
    if (!m_active || m_string == nullptr) return false;
    int n = 0;
    char* text = editCopy(system, n);
    bool changed = false;
    switch (button) {
        case Button::Leftwards:
            if (m_cursor > 0) --m_cursor;
            break;
        case Button::Rightwards:
            if (m_cursor < n) ++m_cursor;
            break;
        case Button::Upwards:
        case Button::Downwards:
            EditLine::stepCharacter(text, n, m_cursor, button == Button::Upwards);
            changed = true;
            break;
        case Button::Delete:
        case Button::Backspace:
            changed = EditLine::removeCharacter(text, n, m_cursor, button == Button::Backspace);
            break;
        default: break;
    }
    if (changed) m_string->set(system, text);
    Memory::stringDelete(text);
    scrollToCursor(system, rectangle);
    return true;
}

bool EditNode::onUnicodePress(System& system, Rectangle& rectangle, Mode& /*mode*/, int character, int /*inputIndex*/,
                              int /*repeat*/) {
    if (!m_active || m_string == nullptr) return false;
    int n = 0;
    char* text = editCopy(system, n);
    std::memmove(text + m_cursor + 1, text + m_cursor, static_cast<size_t>(n - m_cursor + 1));
    text[m_cursor] = static_cast<char>(character & 0xff);
    m_string->set(system, text);
    Memory::stringDelete(text);
    ++m_cursor;
    scrollToCursor(system, rectangle);
    return true;
}

void EditNode::scrollToCursor(System& system, Rectangle& rectangle) {
    if (m_string == nullptr) return;
    m_firstVisible = EditLine::firstVisibleFor(system, m_string, m_font, m_firstVisible, m_cursor, rectangle.size.x);
}

void EditNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* /*clip*/, EffectPipe& pipe) {
    if (m_string == nullptr) return;
    EditLine::paint(system, m_string, m_font, m_firstVisible, m_cursor, m_active && m_blinkTimer >= 0, rectangle, pipe);
}

// ---- the one-line text of edit fields ----

float EditLine::advance(System& system, int font, int character) {
    CharacterMetrics metrics;
    system.charMetrics(character, font, metrics);
    return metrics.before + metrics.width + metrics.after;
}

int EditLine::firstVisibleFor(System& system, Data* text, int font, int firstVisible, int cursor, float width) {
    if (cursor <= firstVisible) return cursor;
    float room = width;
    for (int i = cursor - 1; i >= firstVisible; --i) {
        room -= advance(system, font, text->character(system, i));
        if (room <= 0) return i + 1;
    }
    return firstVisible;
}

void EditLine::stepCharacter(char* text, int length, int cursor, bool upwards) {
    if (cursor == length) text[length] = upwards ? ' ' : 64;
    int c = static_cast<signed char>(text[cursor]) + (upwards ? -1 : 1);
    if (c <= 31) c = 'z';
    if (c > 'z') c = ' ';
    text[cursor] = static_cast<char>(c);
}

bool EditLine::removeCharacter(char* text, int length, int& cursor, bool backwards) {
    if (backwards) {
        if (cursor <= 0) return false;
        --cursor;
    } else if (cursor >= length) {
        return false;
    }
    std::memmove(text + cursor, text + cursor + 1, static_cast<size_t>(length - cursor));
    return true;
}

namespace {

void paintEditCursor(System& system, EffectPipe& pipe, const Rectangle& rectangle, float x, float height) {
    PaintData quad;
    Style::glyphQuad(quad, nullptr, rectangle, x, rectangle.position.y, 2, height);
    pipe.picturePaint(system, 0, quad);
}

}  // namespace

void EditLine::paint(System& system, Data* text, int font, int firstVisible, int cursor, bool cursorShown,
                     Rectangle& rectangle, EffectPipe& pipe) {
    const float h = system.fontHeight(font);
    float pen = rectangle.position.x;
    const float baseline = rectangle.position.y + h;
    const float right = rectangle.position.x + rectangle.size.x;
    const int first = std::max(firstVisible, 0);
    int i = first;
    for (int c; (c = text->character(system, i)) != 0; ++i) {
        CharacterMetrics metrics;
        system.charMetrics(c, font, metrics);
        if (pen >= right) break;
        PaintData quad;
        Style::glyphQuad(quad, &rectangle, rectangle, pen, baseline - metrics.baseline, metrics.width, metrics.height);
        if (!pipe.charPaint(system, c, font, i - first, quad)) break;
        if (i == cursor && cursorShown) paintEditCursor(system, pipe, rectangle, pen, h);
        pen += metrics.before + metrics.width + metrics.after;
    }
    if (i == cursor && cursorShown) paintEditCursor(system, pipe, rectangle, pen, h);
}

}  // namespace vosk::mosk
