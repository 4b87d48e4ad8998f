/*
 * Paints pictures whose visible part or whose name follows menu data. The three gauges turn a
 * value and its maximum into a fill length in their own gaugeSize, then share paintGauge, which
 * lays the fill picture over the base picture. The scroll picture slides behind a window and
 * writes the window's size back to a data object. The variable picture looks its handle up during
 * update, when its redraw data asks for it, and paints from that stored handle. Data objects are
 * read anew on each paint, so a changed value needs no call to the node.
 */
#include "QvMenu/QvPictureNodes.h"

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvPictureFillNode, EffectNode, "vosk::mosk::QvPictureFillNode");
MOSK_RUNTIME_CLASS_DEFINE(QvVariablePictureFillNode, EffectNode, "vosk::mosk::QvVariablePictureFillNode");
MOSK_RUNTIME_CLASS_DEFINE(QvVariablePictureFillNode2, EffectNode, "vosk::mosk::QvVariablePictureFillNode2");
MOSK_RUNTIME_CLASS_DEFINE(QvScrollPictureNode, EffectNode, "vosk::mosk::QvScrollPictureNode");
MOSK_RUNTIME_CLASS_DEFINE(QvVariablePictureNode, Node, "vosk::mosk::QvVariablePictureNode");

namespace {

// A white quad of the picture over (x, y, width, height) at the rectangle's depth.
void fillQuad(System& system, EffectPipe& pipe, int picture, Rectangle* clip, const Rectangle& r) {
    PaintData quad;
    Style::glyphQuad(quad, clip, r, r.position.x, r.position.y, r.size.x, r.size.y);
    pipe.picturePaint(system, picture, quad);
}

// The picture a text data object names (at most 255 characters).
int namedPicture(System& system, Data* name) {
    // Starts as an empty string, so pictureHandle gets terminated text even when there is no data
    // object to copy from.
    char text[256] = "";
    if (name != nullptr) name->stringCopy(system, text, sizeof text);
    return system.pictureHandle(text);
}

}  // namespace

// ---- gauges ----

bool QvPictureFillNode::onStream(System& system, Stream& stream) {
    // The fields are streamed in this order and the chain stops at the first failure, leaving the
    // later fields as they were.
    return Node::onStream(system, stream) && stream.streamPicture(system, m_picture, "Picture") &&
           stream.streamPicture(system, m_fillPicture, "Fill picture") &&
           stream.streamData(system, m_data, "Data", nullptr) &&
           stream.streamData(system, m_maximum, "Maximum value", nullptr) &&
           stream.streamBool(m_horizontal, "Horizontal align") && stream.streamBool(m_fillOrder, "Fill order");
}

// Length of the filled part along the gauge's axis. A horizontal gauge leaves 4 units of the width
// out: width 104, value 25 and maximum 50 give 25 * (100 / 50) = 50. The maximum must not be zero;
// onPaint checks that before it calls.
float QvPictureFillNode::gaugeSize(Coordinate2& size, float value, float maximum) {
    if (m_maximum == nullptr) return 0;
    const float length = m_horizontal ? size.x - 4 : size.y;
    return value * (length / maximum);
}

// Shrinks the rectangle in place to the filled length and leaves its position alone, whatever
// m_fillOrder says. Nothing here checks the maximum, so the caller must pass one above zero.
void QvPictureFillNode::calculateCursorRectangleFromNodeRect(Rectangle& rectangle, float value, float maximum) {
    const float g = gaugeSize(rectangle.size, value, maximum);
    if (m_horizontal)
        rectangle.size.x = g;
    else
        rectangle.size.y = g;
}

void QvPictureFillNode::paintGauge(System& system, EffectPipe& pipe, Rectangle& rectangle, Rectangle* clip, float g,
                                   float fillTop) {
    fillQuad(system, pipe, m_picture, clip, rectangle);
    Rectangle fill = rectangle;
    // A horizontal fill starts at the rectangle's left edge and takes no notice of fillTop; a
    // vertical one needs both its height and its top.
    if (m_horizontal) {
        fill.size.x = g;
    } else {
        fill.size.y = g;
        fill.position.y = fillTop;
    }
    // The fill area goes in as the clip while the quad still spans the whole rectangle, so the
    // fill picture keeps its full scale and lines up with the base picture beneath it instead of
    // being squeezed into the filled part.
    fillQuad(system, pipe, m_fillPicture, &fill, rectangle);
}

void QvPictureFillNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                EffectPipe& pipe) {
    if (m_picture == 0 || m_fillPicture == 0 || m_data == nullptr || m_maximum == nullptr) return;
    const float maximum = m_maximum->value(system);
    // Written as a negation so that a NaN maximum is turned away along with zero and negative
    // ones, before gaugeSize divides by it.
    if (!(maximum > 0)) return;
    const float g = gaugeSize(rectangle.size, m_data->value(system), maximum);
    const float y = rectangle.position.y;
    // With m_fillOrder set, a vertical fill grows upwards from the bottom edge: height 100, value
    // 30 and maximum 120 give a length of 25 and a top at y + 75. Without it the fill hangs from
    // the top edge.
    paintGauge(system, pipe, rectangle, clip, g, m_fillOrder ? y + rectangle.size.y - g : y);
}

bool QvVariablePictureFillNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamPicture(system, m_picture, "Picture") &&
           stream.streamPicture(system, m_fillPicture, "Fill picture") &&
           stream.streamData(system, m_data, "Data", nullptr) &&
           stream.streamData(system, m_maximum, "Maximum value", nullptr) && stream.streamInt(m_size, "Size") &&
           stream.streamBool(m_horizontal, "Horizontal align") && stream.streamBool(m_fillOrder, "Fill order");
}

// The full length is the streamed m_size in place of the rectangle's extent, so the rectangle can
// be larger than the gauge drawn in it.
float QvVariablePictureFillNode::gaugeSize(Coordinate2& /*size*/, float value, float maximum) {
    if (m_maximum == nullptr) return 0;
    return value * (static_cast<float>(m_size) / maximum);
}

void QvVariablePictureFillNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                        EffectPipe& pipe) {
    if (m_picture == 0 || m_fillPicture == 0 || m_data == nullptr || m_maximum == nullptr || m_size <= 0) return;
    const float maximum = m_maximum->value(system);
    if (!(maximum > 0)) return;
    const float g = gaugeSize(rectangle.size, m_data->value(system), maximum);
    const float y = rectangle.position.y, size = static_cast<float>(m_size);
    // m_fillOrder also picks which end of the rectangle the gauge's span is measured from. With
    // height 100, m_size 64 and a length of 16, the fill runs from y + 48 to y + 64 when set, and
    // from y + 36 to y + 52 when not.
    paintGauge(system, pipe, rectangle, clip, g, m_fillOrder ? y + size - g : y + rectangle.size.y - size);
}

bool QvVariablePictureFillNode2::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_pictureName, "Picture", nullptr) &&
           stream.streamData(system, m_fillPictureName, "Fill picture", nullptr) &&
           stream.streamData(system, m_data, "Data", nullptr) &&
           stream.streamData(system, m_maximum, "Maximum value", nullptr) &&
           stream.streamData(system, m_sizeData, "Size", nullptr) &&
           stream.streamBool(m_horizontal, "Horizontal align") && stream.streamBool(m_fillOrder, "Fill order");
}

// The full length comes from a data object, which is why this form needs the system; a missing
// maximum or size gives 0.
float QvVariablePictureFillNode2::gaugeSize(System& system, Coordinate2& /*size*/, float value, float maximum) {
    if (m_maximum == nullptr || m_sizeData == nullptr) return 0;
    return m_sizeData->value(system) / maximum * value;
}

void QvVariablePictureFillNode2::calculateCursorRectangleFromNodeRect(System& system, Rectangle& rectangle, float value,
                                                                      float maximum) {
    const float g = gaugeSize(system, rectangle.size, value, maximum);
    if (m_horizontal)
        rectangle.size.x = g;
    else
        rectangle.size.y = g;
}

void QvVariablePictureFillNode2::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                         EffectPipe& pipe) {
    if (m_pictureName == nullptr || m_fillPictureName == nullptr || m_data == nullptr || m_maximum == nullptr ||
        m_sizeData == nullptr)
        return;
    const float maximum = m_maximum->value(system);
    const float size = m_sizeData->value(system);
    if (!(maximum > 0) || !(size > 0)) return;
    // The handles are looked up by name on every paint, so new text in either data object shows at
    // once. The lookups come after the checks above, so a gauge with no size or maximum costs
    // none.
    m_picture = namedPicture(system, m_pictureName);
    m_fillPicture = namedPicture(system, m_fillPictureName);
    const float g = gaugeSize(system, rectangle.size, m_data->value(system), m_maximum->value(system));
    const float y = rectangle.position.y;
    paintGauge(system, pipe, rectangle, clip, g,
               m_fillOrder ? y + m_sizeData->value(system) - g : y + rectangle.size.y - m_sizeData->value(system));
}

// ---- the scroll picture ----

bool QvScrollPictureNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamPicture(system, m_scrollPicture, "Scroll picture") &&
           stream.streamData(system, m_data, "Data", nullptr) &&
           stream.streamData(system, m_maximum, "Maximum value", nullptr) && stream.streamInt(m_yOffset, "Y offset") &&
           stream.streamInt(m_size, "Size") && stream.streamData(system, m_variableSize, "Var size", nullptr) &&
           stream.streamData(system, m_maintain, "Maintain value", nullptr) &&
           stream.streamBool(m_fromBottom, "From bottom");
}

void QvScrollPictureNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* /*clip*/,
                                  EffectPipe& pipe) {
    // m_variableSize and m_maintain must be bound even for a node whose maintain value stays at
    // zero, since nothing is painted without them.
    if (m_scrollPicture == 0 || m_maximum == nullptr || m_size == 0 || m_data == nullptr || m_variableSize == nullptr ||
        m_maintain == nullptr)
        return;
    const float m = m_maximum->value(system);
    if (!(m > 0)) return;
    const float v = m_data->value(system);
    const float mv = m_maintain->value(system);
    // The picture moves up by the value's share of the rectangle's height plus a fifth of the
    // value. With y 300, height 200, value 50 and maximum 100 the top is 300 - 100 - 10 = 190.
    const float top = rectangle.position.y - v * rectangle.size.y / m - v / 5;
    const float size = static_cast<float>(m_size), yOffset = static_cast<float>(m_yOffset);
    float h = size;
    // Without a positive maintain value h stays at the full m_size and the variable size data is
    // not written.
    if (mv > 0) {
        // h follows the distance from the value to the maintain value: 60 against 50 gives 10 *
        // 2.8 + 32 = 60. It falls below zero once the value is more than about 11.4 past the
        // maintain value.
        h = (mv - v) * 2.8f + 32;
        if (h < 0 && m_fromBottom) h = 0;
        m_variableSize->set(system, h);
    }
    Rectangle window = rectangle;
    // From the bottom, the window's lower edge stays at y + m_size while h moves its upper edge:
    // m_size 128, offset 4 and h 60 give a window from y + 64 to y + 128. Otherwise the upper edge
    // stays at y + offset and the lower one is y + h.
    if (m_fromBottom) {
        window.position.y = rectangle.position.y + yOffset + h;
        window.size.y = size - h - yOffset;
    } else {
        window.position.y = rectangle.position.y + yOffset;
        window.size.y = h - yOffset;
    }
    Rectangle picture = rectangle;
    picture.position.y = top;
    // The window is the clip and the shifted picture the quad, so the picture slides while the
    // window's place does not depend on the scroll position.
    fillQuad(system, pipe, m_scrollPicture, &window, picture);
}

// ---- the variable picture ----

bool QvVariablePictureNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_pictureName, "picture str", nullptr) &&
           stream.streamData(system, m_redraw, "redraw", nullptr);
}

bool QvVariablePictureNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    // The redraw data is a one-shot request: it is set back to zero here, so the name is looked up
    // once per request and not on each update. New text in the name data alone changes nothing on
    // screen until redraw is raised.
    if (m_redraw != nullptr && m_redraw->value(system) > 0) {
        m_redraw->set(system, 0.0f);
        m_picture = namedPicture(system, m_pictureName);
    }
    return Node::onUpdate(system, mode, rectangle, seconds);
}

void QvVariablePictureNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                    EffectPipe& pipe) {
    // Uses the handle kept by onUpdate, so a requested picture appears at the first paint after
    // that update.
    fillQuad(system, pipe, m_picture, clip, rectangle);
}

}  // namespace vosk::mosk
