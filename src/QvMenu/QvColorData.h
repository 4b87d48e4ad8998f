#pragma once
// The game's colours: a named data object that holds one colour for the gauges and the crosshair,
// and two colour effects that multiply every corner of what is painted through them by a colour
// whose channels follow numeric data (so that a menu fades or tints what lies below an effect
// node).
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class QvColorData : public Data {
    MOSK_RUNTIME_CLASS(QvColorData);

public:
    explicit QvColorData(const char* name = nullptr) : Data(name) {}
    bool onStream(System& system, Stream& stream) override;

    void setRed(float value) { m_color.red = value; }
    void setGreen(float value) { m_color.green = value; }
    void setBlue(float value) { m_color.blue = value; }
    void setAlpha(float value) { m_color.alpha = value; }
    float getRed() const { return m_color.red; }
    float getGreen() const { return m_color.green; }
    float getBlue() const { return m_color.blue; }
    float getAlpha() const { return m_color.alpha; }
    void setColor(const Color& color) { m_color = color; }
    Color& getColor() { return m_color; }

private:
    Color m_color{1, 1, 1, 1};
};

// Each channel is its source's value at every paint, 1 without a source.
class QvMultiplyColorEffect : public ColorEffect {
    MOSK_RUNTIME_CLASS(QvMultiplyColorEffect);

public:
    QvMultiplyColorEffect(Data* red = nullptr, Data* green = nullptr, Data* blue = nullptr, Data* alpha = nullptr)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}
    bool onStream(System& system, Stream& stream) override;

    Data* m_red;
    Data* m_green;
    Data* m_blue;
    Data* m_alpha;

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

// A fixed red, green and blue; the alpha follows its source, and keeps the last value it read when
// the source goes.
class QvMultiplyColorEffect2 : public ColorEffect {
    MOSK_RUNTIME_CLASS(QvMultiplyColorEffect2);

public:
    QvMultiplyColorEffect2(float red = 1, float green = 1, float blue = 1, Data* alpha = nullptr)
        : ColorEffect(red, green, blue, 1), m_alpha(alpha) {}
    bool onStream(System& system, Stream& stream) override;

    Data* m_alpha;

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

}  // namespace vosk::mosk
