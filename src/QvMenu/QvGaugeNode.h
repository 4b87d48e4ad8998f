#pragma once
// Measured values drawn as coloured quads, their numbers read from data objects and their colours
// from colour data, so that the game drives them by changing those objects; they keep no state
// between frames. A maximum of 0 or below paints nothing at all; a value above the maximum fills
// beyond the node, a value below 0 gives a negative length.
//
// QvColorFillNode paints a picture twice: whole in its background colour, then in its fill colour
// clipped to the value's share of the node. QvGaugeNode paints an inset background panel and a bar
// growing from the left or from the bottom; its field visit holds only its own fields, so a gauge
// loaded from a menu file keeps its Node fields at their defaults. QvCrosshairNode paints four arms
// around the centre of the node, each with a one-sided outline, at depth 0.
#include "menuframework/EffectNode.h"
#include "menuframework/Node.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;
class QvColorData;

class QvColorFillNode : public EffectNode {
    MOSK_RUNTIME_CLASS(QvColorFillNode);

public:
    // The visit starts at the Node base's: the effect is not visited.
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // The filled length: value × (W − 4) ÷ maximum across, value × H ÷ maximum upwards; 0 without
    // a maximum.
    float gaugeSize(Coordinate2& size, float value, float maximum);
    void calculateCursorRectangleFromNodeRect(Rectangle& rectangle, float value, float maximum);

    QvColorData* m_color = nullptr;
    QvColorData* m_fillColor = nullptr;
    int m_picture = 0;
    Data* m_value = nullptr;
    Data* m_maximum = nullptr;
    bool m_horizontal = true;
    // For an upward fill: from the bottom, else from the top.
    bool m_fillOrder = true;
};

class QvGaugeNode : public Node {
    MOSK_RUNTIME_CLASS(QvGaugeNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) override {
        return true;
    }
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // The bar's length: value × (W − 4) ÷ maximum across, value × (H − 4) ÷ maximum upwards; 0
    // without a maximum.
    float gaugeSize(Coordinate2& size, float value, float maximum);
    void calculateCursorRectangleFromNodeRect(Rectangle& rectangle, float value, float maximum);

    Data* m_value = nullptr;
    Data* m_maximum = nullptr;
    QvColorData* m_barColor = nullptr;
    QvColorData* m_backgroundColor = nullptr;
    bool m_horizontal = true;
};

class QvCrosshairNode : public Node {
    MOSK_RUNTIME_CLASS(QvCrosshairNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) override {
        return true;
    }
    // Nothing unless all four numbers and both colours are there.
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    // The width of each arm, of each arm's outline strip, the distance from the centre to an arm's
    // inner end, and how far its outer end lies beyond the node's edge.
    Data* m_thickness = nullptr;
    Data* m_outlineThickness = nullptr;
    Data* m_radius = nullptr;
    Data* m_deviation = nullptr;
    QvColorData* m_color = nullptr;
    QvColorData* m_outline = nullptr;
};

}  // namespace vosk::mosk
