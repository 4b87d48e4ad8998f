/*
 * Paints three menu nodes from data objects read anew on each paint: a picture filled to a value's
 * share, an inset bar, and a crosshair. In the first two, onPaint fetches value and maximum
 * through gaugeValues, turns them into a length with the class's own gaugeSize, and lays the
 * coloured part over a background quad. The crosshair uses no maximum; it works out eight quads
 * from four numbers and the centre of its rectangle. Each onPaint first checks the pointers it
 * needs and draws nothing when one is missing, so a partly loaded node stays invisible.
 */
#include "QvMenu/QvGaugeNode.h"

#include "QvMenu/QvColorData.h"
#include "QvMenu/QvDataField.h"
#include "QvMenu/QvNodePaint.h"
#include "menuframework/Data.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvColorFillNode, EffectNode, "vosk::mosk::QvColorFillNode");
MOSK_RUNTIME_CLASS_DEFINE(QvGaugeNode, Node, "vosk::mosk::QvGaugeNode");
MOSK_RUNTIME_CLASS_DEFINE(QvCrosshairNode, Node, "vosk::mosk::QvCrosshairNode");

namespace {

// The value and the maximum of a gauge; false unless both are there and the maximum is above 0.
bool gaugeValues(System& system, Data* valueData, Data* maximumData, float& value, float& maximum) {
    if (valueData == nullptr || maximumData == nullptr) return false;
    // The maximum is read first and is written even when the answer is false; value is then left
    // as the caller set it. The negated comparison also turns away a NaN, which a test for <= 0
    // would let through to the division in gaugeSize.
    maximum = maximumData->value(system);
    if (!(maximum > 0)) return false;
    value = valueData->value(system);
    return true;
}

}  // namespace

// ---- the colour fill ----

bool QvColorFillNode::onStream(System& system, Stream& stream) {
    // The calls are chained with &&, so the first one that answers false ends the visit and the
    // later fields keep what they had.
    return Node::onStream(system, stream) && stream.streamPicture(system, m_picture, "Picture") &&
           stream.streamData(system, m_value, "Data", nullptr) &&
           stream.streamData(system, m_maximum, "Maximum value", nullptr) &&
           stream.streamBool(m_horizontal, "Horizontal align") && stream.streamBool(m_fillOrder, "Fill order") &&
           streamDataOf(system, stream, m_color, "Color") && streamDataOf(system, stream, m_fillColor, "Fill color");
}

// Across, 4 units of the width are left out, while upwards the whole height counts. With a width
// of 104, a value of 50 and a maximum of 200 the length is 50 × (100 ÷ 200) = 25. Only the
// m_maximum pointer is tested here; the maximum passed in must already be above 0, as gaugeValues
// ensures for onPaint.
float QvColorFillNode::gaugeSize(Coordinate2& size, float value, float maximum) {
    if (m_maximum == nullptr) return 0;
    return value * ((m_horizontal ? size.x - 4 : size.y) / maximum);
}

// Overwrites the side it measures, so it needs a fresh node rectangle on each call: a width of 104
// at half value becomes 50, and a second call would make it 23.
void QvColorFillNode::calculateCursorRectangleFromNodeRect(Rectangle& rectangle, float value, float maximum) {
    (m_horizontal ? rectangle.size.x : rectangle.size.y) = gaugeSize(rectangle.size, value, maximum);
}

void QvColorFillNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    float value = 0;
    float maximum = 0;
    if (m_picture == 0 || m_color == nullptr || m_fillColor == nullptr ||
        !gaugeValues(system, m_value, m_maximum, value, maximum))
        return;
    paintQuad(system, pipe, m_picture, clip, rectangle, m_color->getColor());
    Rectangle fill = rectangle;
    const float length = gaugeSize(rectangle.size, value, maximum);
    if (m_horizontal) {
        fill.size.x = length;
    } else {
        // Moves the top edge down so that the fill ends at the bottom of the node: at y 100,
        // height 50 and length 20 it starts at 130 and ends at 150. Without the flag the fill
        // hangs from the top edge.
        if (m_fillOrder) fill.position.y = rectangle.position.y + rectangle.size.y - length;
        fill.size.y = length;
    }
    // The fill rectangle goes in as the clip while the quad keeps the full node rectangle, so the
    // picture is cut off at the value and not squeezed into the shorter area.
    paintQuad(system, pipe, m_picture, &fill, rectangle, m_fillColor->getColor());
}

// ---- the gauge ----

bool QvGaugeNode::onStream(System& system, Stream& stream) {
    return streamDataOf(system, stream, m_barColor, "color") &&
           streamDataOf(system, stream, m_backgroundColor, "background color") &&
           stream.streamData(system, m_value, "Data", nullptr) &&
           stream.streamData(system, m_maximum, "Maximum value", nullptr) &&
           stream.streamBool(m_horizontal, "Horizontal align");
}

// Both directions leave out 4 units, matching the 2-unit inset that onPaint puts on each side; a
// full value therefore ends exactly at the edge of the background panel.
float QvGaugeNode::gaugeSize(Coordinate2& size, float value, float maximum) {
    if (m_maximum == nullptr) return 0;
    return value * (((m_horizontal ? size.x : size.y) - 4) / maximum);
}

void QvGaugeNode::calculateCursorRectangleFromNodeRect(Rectangle& rectangle, float value, float maximum) {
    (m_horizontal ? rectangle.size.x : rectangle.size.y) = gaugeSize(rectangle.size, value, maximum);
}

void QvGaugeNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    float value = 0;
    float maximum = 0;
    if (m_barColor == nullptr || m_backgroundColor == nullptr ||
        !gaugeValues(system, m_value, m_maximum, value, maximum))
        return;
    const float l = rectangle.position.x;
    const float t = rectangle.position.y;
    const float w = rectangle.size.x;
    const float h = rectangle.size.y;
    Rectangle inset(l + 2, t + 2, w - 4, h - 4);
    // This constructor call takes no depth, so it is copied by hand, here and for the bar, to keep
    // both at the node's depth.
    inset.depth = rectangle.depth;
    paintQuad(system, pipe, 0, clip, inset, m_backgroundColor->getColor());
    const float length = gaugeSize(rectangle.size, value, maximum);
    // The upward bar starts at the inner bottom edge and has a negative height. With t 10, h 44
    // and a value of 25 out of 100 the length is 10, so it runs from y 52 up to 42.
    Rectangle bar = m_horizontal ? Rectangle(l + 2, t + 2, length, h - 4) : Rectangle(l + 2, t + h - 2, w - 4, -length);
    bar.depth = rectangle.depth;
    paintQuad(system, pipe, 0, clip, bar, m_barColor->getColor());
}

// ---- the crosshair ----

bool QvCrosshairNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_radius, "Radius", nullptr) &&
           stream.streamData(system, m_thickness, "Thickness", nullptr) &&
           stream.streamData(system, m_outlineThickness, "outline thickness", nullptr) &&
           stream.streamData(system, m_deviation, "Deviation", nullptr) &&
           streamDataOf(system, stream, m_color, "color") && streamDataOf(system, stream, m_outline, "outline");
}

void QvCrosshairNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_thickness == nullptr || m_outlineThickness == nullptr || m_radius == nullptr || m_deviation == nullptr ||
        m_color == nullptr || m_outline == nullptr)
        return;
    const float l = rectangle.position.x;
    const float t = rectangle.position.y;
    const float right = l + rectangle.size.x;
    const float bottom = t + rectangle.size.y;
    const float cx = l + rectangle.size.x * 0.5f;
    const float cy = t + rectangle.size.y * 0.5f;
    const float r = m_radius->value(system);
    const float th = m_thickness->value(system);
    const float o = m_outlineThickness->value(system);
    const float d = m_deviation->value(system);
    const Color arm(m_color->getRed(), m_color->getGreen(), m_color->getBlue(), m_color->getAlpha());
    const Color outline(m_outline->getRed(), m_outline->getGreen(), m_outline->getBlue(), m_outline->getAlpha());
    // Holds references to the two colours above, which must outlive the array.
    struct Quad {
        const Color& colour;
        float x0, x1, y0, y1;
    };
    // Arms start on the centre line and thicken to the right or downwards, and the outline strip
    // follows on that same side. For a node from 0 to 100 with r 10, th 2, o 1 and d 5, the left
    // arm spans x -5 to 40 and y 50 to 52, its outline y 52 to 53. The right and upper entries run
    // from the outer end inwards too, so there the first coordinate is usually the larger one.
    const Quad quads[] = {
        {arm, l - d, cx - r, cy, cy + th},                    // left arm
        {arm, right + d, cx + r, cy, cy + th},                // right arm
        {arm, cx, cx + th, cy + r, bottom + d},               // lower arm
        {arm, cx, cx + th, cy - r, t - d},                    // upper arm
        {outline, l - d, cx - r, cy + th, cy + th + o},       // left outline
        {outline, right + d, cx + r, cy + th, cy + th + o},   // right outline
        {outline, cx + th, cx + th + o, cy + r, bottom + d},  // lower outline
        {outline, cx + th, cx + th + o, cy - r, t - d},       // upper outline
    };
    for (const Quad& q : quads) paintQuad(system, pipe, 0, clip, q.x0, q.y0, q.x1, q.y1, 0, q.colour);
}

}  // namespace vosk::mosk
