#pragma once
// The text layout of a font: a named style and the platform's handle of its font, the width of
// characters and texts in it, and the layouts that paint a data object's text glyph by glyph
// through the effect pipe (a false answer of the pipe ends the text).
#include "menuframework/Object.h"

namespace vosk::mosk {

class Data;
class EffectPipe;
class PaintData;
class Rectangle;
struct CharacterMetrics;

class Style : public Object {
    MOSK_RUNTIME_CLASS(Style);

public:
    explicit Style(const char* name = nullptr, int fontHandle = 0);
    ~Style() override;
    const char* name() const override { return m_name; }
    bool setName(const char* name) override;
    bool onStream(System& system, Stream& stream) override;
    int fontHandle() const { return m_fontHandle; }

    virtual float characterWidth(System& system, int character) { return characterWidth(system, this, character); }
    virtual float stringWidth(System& system, const char* text) { return stringWidth(system, this, text); }
    virtual float stringWidth(System& system, Data* data, int index) { return stringWidth(system, this, data, index); }
    virtual void onPaint(System& /*system*/, Data* /*data*/, int /*index*/, Rectangle& /*rectangle*/,
                         Rectangle* /*clip*/, EffectPipe& /*pipe*/) {}
    virtual void updateRatio() {}
    // The glyph's top-left corner into out from the pen at (x, y) on the baseline; with a ratio
    // other than 1, x and out snap to the output grid (half up for positive values).
    virtual void offsetRect(Rectangle& out, CharacterMetrics& metrics, int& x, int& y);
    virtual void offsetRect(Rectangle& out, CharacterMetrics& metrics, float& x, float& y);

    // The advance (before + width + after) of a character in the style's font, font 0 without a
    // style; the sum of the advances of a text (0 without a style or data).
    static float characterWidth(System& system, Style* style, int character);
    static float stringWidth(System& system, Style* style, const char* text);
    static float stringWidth(System& system, Style* style, Data* data, int index);
    static bool clear(System& system, Style*& style);
    // The general entry point of text painting, as text nodes call it: it paints nothing here.
    static void paint(System& /*system*/, Style* /*style*/, Rectangle& /*rectangle*/, Rectangle* /*clip*/,
                      EffectPipe& /*pipe*/, Data* /*data*/, int /*index*/) {}
    // The quad of a glyph with its top-left corner at (x, y), white, at the rectangle's depth.
    static void glyphQuad(PaintData& quad, Rectangle* clip, const Rectangle& rectangle, float x, float y, float width,
                          float height);

protected:
    int m_fontHandle;
    // Output units per menu unit and back; 1 keeps positions unsnapped.
    float m_ratio = 1.0f;
    float m_inverseRatio = 1.0f;

private:
    char* m_name;
};

#define MOSK_PLAIN_STYLE(T, Base)                                                              \
    class T : public Base {                                                                    \
        MOSK_RUNTIME_CLASS(T);                                                                 \
                                                                                               \
    public:                                                                                    \
        explicit T(const char* name = nullptr, int fontHandle = 0) : Base(name, fontHandle) {} \
    }

MOSK_PLAIN_STYLE(SingleLineStyle, Style);
MOSK_PLAIN_STYLE(CenterAlignedStyle, Style);
#undef MOSK_PLAIN_STYLE

// Right to left from the right edge, wrapping below; the last character is painted first.
class RightAlignedStyle : public Style {
    MOSK_RUNTIME_CLASS(RightAlignedStyle);

public:
    explicit RightAlignedStyle(const char* name = nullptr, int fontHandle = 0) : Style(name, fontHandle) {}
    void onPaint(System& system, Data* data, int index, Rectangle& rectangle, Rectangle* clip,
                 EffectPipe& pipe) override;
};

// Left to right, every glyph scaled by the rectangle's height over the font's line height.
class ScaleYStyle : public Style {
    MOSK_RUNTIME_CLASS(ScaleYStyle);

public:
    explicit ScaleYStyle(const char* name = nullptr, int fontHandle = 0) : Style(name, fontHandle) {}
    void onPaint(System& system, Data* data, int index, Rectangle& rectangle, Rectangle* clip,
                 EffectPipe& pipe) override;

protected:
    float scale(System& system, const Rectangle& rectangle);
    // Paints the glyph of character with the pen at x on the baseline y and moves the pen past
    // it; false when the pipe refused it.
    bool paintScaled(System& system, int character, int position, float s, float& x, float y, Rectangle& rectangle,
                     Rectangle* clip, EffectPipe& pipe);
};

// One scaled line centred in the rectangle: the first 1,023 characters, the rest unpainted.
class CenterAlignedScaleYStyle : public ScaleYStyle {
    MOSK_RUNTIME_CLASS(CenterAlignedScaleYStyle);

public:
    explicit CenterAlignedScaleYStyle(const char* name = nullptr, int fontHandle = 0) : ScaleYStyle(name, fontHandle) {}
    void onPaint(System& system, Data* data, int index, Rectangle& rectangle, Rectangle* clip,
                 EffectPipe& pipe) override;
};

class SizeStyle : public Style {
    MOSK_RUNTIME_CLASS(SizeStyle);

public:
    explicit SizeStyle(const char* name = nullptr, int fontHandle = 0, float size = 1.0f)
        : Style(name, fontHandle), m_sizeConstant(size) {}
    bool onStream(System& system, Stream& stream) override;
    float fontSize() const { return m_sizeConstant; }

private:
    float m_sizeConstant;
};

class SingleLineSizeStyle : public SizeStyle {
    MOSK_RUNTIME_CLASS(SingleLineSizeStyle);

public:
    explicit SingleLineSizeStyle(const char* name = nullptr, int fontHandle = 0, float size = 1.0f)
        : SizeStyle(name, fontHandle, size) {}
};

class RowDistanceStyle : public Style {
    MOSK_RUNTIME_CLASS(RowDistanceStyle);

public:
    explicit RowDistanceStyle(const char* name = nullptr, int fontHandle = 0, float rowDistance = 0.0f)
        : Style(name, fontHandle), m_rowDistance(rowDistance) {}
    bool onStream(System& system, Stream& stream) override;
    float rowDistance() const { return m_rowDistance; }

private:
    float m_rowDistance;
};

}  // namespace vosk::mosk
