#include "menuframework/Style.h"

#include <cmath>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(SingleLineStyle, Style, "vosk::mosk::SingleLineStyle");
MOSK_RUNTIME_CLASS_DEFINE(CenterAlignedStyle, Style, "vosk::mosk::CenterAlignedStyle");
MOSK_RUNTIME_CLASS_DEFINE(RightAlignedStyle, Style, "vosk::mosk::RightAlignedStyle");
MOSK_RUNTIME_CLASS_DEFINE(ScaleYStyle, Style, "vosk::mosk::ScaleYStyle");
MOSK_RUNTIME_CLASS_DEFINE(CenterAlignedScaleYStyle, ScaleYStyle, "vosk::mosk::CenterAlignedScaleYStyle");
MOSK_RUNTIME_CLASS_DEFINE(SizeStyle, Style, "vosk::mosk::SizeStyle");
MOSK_RUNTIME_CLASS_DEFINE(SingleLineSizeStyle, SizeStyle, "vosk::mosk::SingleLineSizeStyle");
MOSK_RUNTIME_CLASS_DEFINE(RowDistanceStyle, Style, "vosk::mosk::RowDistanceStyle");

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
// The centred style's text: 1,023 characters and the terminator.
constexpr int kCenteredTextSize = 1024;

float advanceOf(const CharacterMetrics& metrics) { return metrics.before + metrics.width + metrics.after; }

// Half up to the next whole number for positive values; negative values go down.
float snapToGrid(float v) {
    const float floor = std::floor(v);
    return v - std::trunc(v) >= 0.5f ? floor + 1.0f : floor;
}

}  // namespace

// ---- widths ----

float Style::characterWidth(System& system, Style* style, int character) {
    CharacterMetrics metrics;
    system.charMetrics(character, style != nullptr ? style->m_fontHandle : 0, metrics);
    return advanceOf(metrics);
}

float Style::stringWidth(System& system, Style* style, const char* text) {
    if (style == nullptr || text == nullptr) return 0.0f;
    float width = 0.0f;
    for (int i = 0; text[i] != 0; ++i) width += characterWidth(system, style, static_cast<signed char>(text[i]));
    return width;
}

float Style::stringWidth(System& system, Style* style, Data* data, int index) {
    if (style == nullptr || data == nullptr) return 0.0f;
    float width = 0.0f;
    for (int position = 0, c; (c = data->character(system, index, position)) != 0; ++position) {
        width += characterWidth(system, style, c);
    }
    return width;
}

bool Style::clear(System& system, Style*& style) {
    Object* object = style;
    style = nullptr;
    return Object::clear(system, object);
}

// ---- placement ----

void Style::offsetRect(Rectangle& out, CharacterMetrics& metrics, int& x, int& y) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    offsetRect(out, metrics, fx, fy);
    x = truncateToInt(fx);
    y = truncateToInt(fy);
}

void Style::offsetRect(Rectangle& out, CharacterMetrics& metrics, float& x, float& y) {
    if (m_ratio == 1.0f) {
        out.position.x = x;
        out.position.y = y - metrics.baseline;
        return;
    }
    x = snapToGrid(x * m_ratio) * m_inverseRatio;
    out.position.x = x;
    out.position.y = snapToGrid(y * m_ratio) * m_inverseRatio - metrics.baseline;
}

void Style::glyphQuad(PaintData& quad, Rectangle* clip, const Rectangle& rectangle, float x, float y, float width,
                      float height) {
    quad = PaintData();
    quad.clip = clip;
    const float xs[4] = {x, x + width, x + width, x};
    const float ys[4] = {y, y, y + height, y + height};
    for (int corner = 0; corner < 4; ++corner) {
        quad.vertices[corner].position = Coordinate3(xs[corner], ys[corner], rectangle.depth);
        quad.vertices[corner].color = Color(1, 1, 1, 1);
    }
}

// ---- the painting styles ----

void RightAlignedStyle::onPaint(System& system, Data* data, int index, Rectangle& rectangle, Rectangle* clip,
                                EffectPipe& pipe) {
    if (data == nullptr) return;
    const float lineHeight = system.fontHeight(m_fontHandle);
    const float left = rectangle.position.x;
    const float right = rectangle.position.x + rectangle.size.x;
    const float bottom = rectangle.position.y + rectangle.size.y;
    float x = right;
    float y = rectangle.position.y + lineHeight;
    updateRatio();
    for (int position = data->stringLength(system) - 1; position >= 0; --position) {
        const int c = data->character(system, index, position);
        if (c == kCarriageReturn) {
            x = right;
            continue;
        }
        if (c == kLineFeed) {
            y += lineHeight;
            if (y >= bottom) return;
            continue;
        }
        CharacterMetrics metrics;
        system.charMetrics(c, m_fontHandle, metrics);
        x -= metrics.width + metrics.after;
        Rectangle out;
        offsetRect(out, metrics, x, y);
        PaintData quad;
        glyphQuad(quad, clip, rectangle, out.position.x, out.position.y, metrics.width, metrics.height);
        if (!pipe.charPaint(system, c, m_fontHandle, position, quad)) return;
        x -= metrics.before;
        if (x < left) {
            x = right;
            y += lineHeight;
            if (y >= bottom) return;
        }
    }
}

float ScaleYStyle::scale(System& system, const Rectangle& rectangle) {
    return rectangle.size.y / system.fontHeight(m_fontHandle);
}

bool ScaleYStyle::paintScaled(System& system, int character, int position, float s, float& x, float y,
                              Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    CharacterMetrics metrics;
    system.charMetrics(character, m_fontHandle, metrics);
    x += s * metrics.before;
    PaintData quad;
    glyphQuad(quad, clip, rectangle, x, y - s * metrics.baseline, s * metrics.width, s * metrics.height);
    if (!pipe.charPaint(system, character, m_fontHandle, position, quad)) return false;
    x += s * metrics.width + s * metrics.after;
    return true;
}

void ScaleYStyle::onPaint(System& system, Data* data, int index, Rectangle& rectangle, Rectangle* clip,
                          EffectPipe& pipe) {
    if (data == nullptr) return;
    const float s = scale(system, rectangle);
    const float lineHeight = system.fontHeight(m_fontHandle);
    const float right = rectangle.position.x + rectangle.size.x;
    float x = rectangle.position.x;
    float y = rectangle.position.y + lineHeight * s;
    for (int position = 0, c; (c = data->character(system, index, position)) != 0; ++position) {
        if (c == kCarriageReturn) {
            x = rectangle.position.x;
        } else if (c == kLineFeed) {
            y += lineHeight * s;
        } else {
            if (!paintScaled(system, c, position, s, x, y, rectangle, clip, pipe)) return;
            if (x >= right) return;
        }
    }
}

void CenterAlignedScaleYStyle::onPaint(System& system, Data* data, int index, Rectangle& rectangle, Rectangle* clip,
                                       EffectPipe& pipe) {
    if (data == nullptr) return;
    const float s = scale(system, rectangle);
    const float right = rectangle.position.x + rectangle.size.x;
    const float y = rectangle.position.y + system.fontHeight(m_fontHandle) * s;
    char text[kCenteredTextSize];
    int length = 0;
    float advance = 0.0f;
    for (int c; length < kCenteredTextSize - 1 && (c = data->character(system, index, length)) != 0; ++length) {
        text[length] = static_cast<char>(c & 0xff);
        advance += characterWidth(system, this, c);
    }
    text[length] = 0;
    float x = rectangle.position.x + (rectangle.size.x - advance * s) * 0.5f;
    for (int position = 0; position < length; ++position) {
        if (!paintScaled(system, static_cast<signed char>(text[position]), position, s, x, y, rectangle, clip, pipe)) {
            return;
        }
        if (x >= right) return;
    }
}

bool SizeStyle::onStream(System& system, Stream& stream) {
    return Style::onStream(system, stream) && stream.streamFloat(m_sizeConstant, "Size constant");
}

bool RowDistanceStyle::onStream(System& system, Stream& stream) {
    return Style::onStream(system, stream) && stream.streamFloat(m_rowDistance, "Row distance");
}

}  // namespace vosk::mosk
