#include "QvMenu/QvScrollNodes.h"

#include <cmath>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"
#include "menuframework/System.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvVerticalScrollNode, Node, "vosk::mosk::QvVerticalScrollNode");
MOSK_RUNTIME_CLASS_DEFINE(QvVerticalScrollExNode, QvVerticalScrollNode, "vosk::mosk::QvVerticalScrollExNode");
MOSK_RUNTIME_CLASS_DEFINE(QvCreditsNode, Node, "vosk::mosk::QvCreditsNode");

namespace {

constexpr int kLineEnd = 10;
constexpr int kIgnored = 13;

float scrollAdvance(System& system, int character, int font, CharacterMetrics& metrics) {
    metrics = CharacterMetrics();
    system.charMetrics(character, font, metrics);
    return metrics.before + metrics.width + metrics.after;
}

}  // namespace

bool QvVerticalScrollNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_text, "Text", nullptr) &&
           stream.streamFont(system, m_font, "Font") && stream.streamFloat(m_speed, "Scroll speed") &&
           stream.streamData(system, m_speedMultiplier, "Scroll speed multiplier", nullptr) &&
           stream.streamData(system, m_restartToggle, "Restart toggle", nullptr);
}

bool QvVerticalScrollNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& /*rectangle*/, float seconds) {
    const float multiplier = m_speedMultiplier != nullptr ? m_speedMultiplier->value(system) : 1.0f;
    m_offset -= seconds * m_speed * multiplier;
    return true;
}

bool QvVerticalScrollNode::onPreShow(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/) {
    m_offset = 0;
    return false;
}

void QvVerticalScrollNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                   EffectPipe& pipe) {
    paintLines(system, m_font, rectangle, clip, pipe);
}

void QvVerticalScrollNode::paintLines(System& system, int font, Rectangle& rectangle, Rectangle* clip,
                                      EffectPipe& pipe) {
    if (m_text == nullptr || font == 0) return;
    const float top = rectangle.position.y;
    const float bottom = top + rectangle.size.y;
    const float lineHeight = system.fontHeight(font);
    float baseline = bottom + m_offset + lineHeight;
    bool shown = false;
    CharacterMetrics metrics;
    for (int at = 0;;) {
        const int start = at;
        float width = 0;
        int c;
        while ((c = m_text->character(system, at)) != 0 && c != kLineEnd) {
            if (c != kIgnored) width += scrollAdvance(system, c, font, metrics);
            ++at;
        }
        if (baseline > top) {
            shown = true;
            float pen = rectangle.position.x + (rectangle.size.x - width) * 0.5f;
            for (int i = start; i < at; ++i) {
                const int character = m_text->character(system, i);
                if (character == kIgnored) continue;
                const float advance = scrollAdvance(system, character, font, metrics);
                PaintData quad;
                Style::glyphQuad(quad, clip, rectangle, pen + metrics.before, baseline - metrics.baseline,
                                 metrics.width, metrics.height);
                pipe.charPaint(system, character, font, i, quad);
                pen += advance;
            }
        }
        if (c == 0) break;
        ++at;  // past the line end
        if (baseline > bottom) break;
        baseline += lineHeight;
    }
    if (shown) return;
    m_offset = 0;
    if (m_restartToggle != nullptr) m_restartToggle->set(system, m_restartToggle->value(system) == 0 ? 1.0f : 0.0f);
}

bool QvVerticalScrollExNode::onStream(System& system, Stream& stream) {
    int version = m_version;
    if (!Node::onStream(system, stream) || !stream.streamInt(version, "Version <do not edit>")) return false;
    if (version != m_version) return false;
    return stream.streamData(system, m_text, "Text", nullptr) &&
           stream.streamStyle(system, m_style, "Style", nullptr) && stream.streamFloat(m_speed, "Scroll speed") &&
           stream.streamData(system, m_speedMultiplier, "Scroll speed multiplier", nullptr) &&
           stream.streamData(system, m_restartToggle, "Restart toggle", nullptr);
}

void QvVerticalScrollExNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                     EffectPipe& pipe) {
    if (m_style != nullptr) paintLines(system, m_style->fontHandle(), rectangle, clip, pipe);
}

bool QvCreditsNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_value, "Value", nullptr) &&
           stream.streamFloat(m_endValue, "End value") && stream.streamFloat(m_resetValue, "Reset value") &&
           stream.streamFloat(m_time, "Time") && stream.streamData(system, m_go, "Go", nullptr);
}

// The rounded-off part of each step is dropped, so a step below one unit never moves the value.
bool QvCreditsNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& /*rectangle*/, float seconds) {
    if (m_value == nullptr || m_go == nullptr) return false;
    if (m_go->value(system) == 0) return true;
    const float value = m_value->value(system);
    if (m_needsStart) {
        m_distance = m_endValue - value;
        m_speed = m_distance / m_time;
        m_needsStart = false;
    }
    m_carry += seconds * m_speed;
    m_value->set(system, value + std::floor(m_carry));
    m_carry = 0;
    if (value >= m_endValue) m_value->set(system, std::trunc(m_resetValue));
    return true;
}

}  // namespace vosk::mosk
