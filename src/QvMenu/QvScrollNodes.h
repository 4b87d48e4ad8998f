#pragma once
// A text rolled upwards through the node's rectangle, each line centred, from just below its
// bottom edge; when the last line has left the top the roll starts again and a toggle flips (a
// credits roll). The Ex node takes its font from a style. The credits counter moves a number
// towards an end value over a time in whole steps while its "Go" data is not 0, and jumps to a
// reset value once the end is reached.
#include "menuframework/Node.h"

namespace vosk::mosk {

class Data;
class Style;

class QvVerticalScrollNode : public Node {
    MOSK_RUNTIME_CLASS(QvVerticalScrollNode);

public:
    bool onStream(System& system, Stream& stream) override;
    // The offset falls by the frame time times the speed (and its multiplier's value).
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // The roll starts again from below.
    bool onPreShow(System& system, Rectangle& rectangle, Mode& mode) override;

    Data* m_text = nullptr;
    float m_speed = 1;
    Data* m_speedMultiplier = nullptr;
    Data* m_restartToggle = nullptr;
    float m_offset = 0;
    int m_font = 0;

protected:
    // The visible lines in the font; with none left the roll restarts.
    void paintLines(System& system, int font, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe);
};

class QvVerticalScrollExNode : public QvVerticalScrollNode {
    MOSK_RUNTIME_CLASS(QvVerticalScrollExNode);

public:
    static constexpr int m_version = 1;

    // A file of another version stops the visit after its version field.
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    Style* m_style = nullptr;
};

class QvCreditsNode : public Node {
    MOSK_RUNTIME_CLASS(QvCreditsNode);

public:
    bool onStream(System& system, Stream& stream) override;
    // False without its value or go data, which stops the updates after it in the chain.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Data* m_value = nullptr;
    float m_endValue = 0;
    float m_time = 0;
    float m_resetValue = 0;
    Data* m_go = nullptr;
    float m_distance = 0;
    float m_speed = 0;
    float m_carry = 0;
    bool m_needsStart = true;
};

}  // namespace vosk::mosk
