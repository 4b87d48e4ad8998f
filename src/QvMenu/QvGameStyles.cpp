/*
 * Registers the style classes and the two nodes with the runtime class system under their full
 * names, then implements the nodes. The text node reads its data and style from a stream and
 * afterwards drops the quads it holds; it paints nothing itself. The rectangle builds its look
 * from flat coloured quads handed to the effect pipe, faded by the pipe's show level.
 */
#include "QvMenu/QvGameStyles.h"

#include "Engine/GameMenu/Texture.h"
#include "menuframework/Stream.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvStyle, Style, "vosk::mosk::QvStyle");
MOSK_RUNTIME_CLASS_DEFINE(QvCenterStyle, Style, "vosk::mosk::QvCenterStyle");
MOSK_RUNTIME_CLASS_DEFINE(QvStyle2, Style, "vosk::mosk::QvStyle2");
MOSK_RUNTIME_CLASS_DEFINE(QvOutlineStyle, Style, "vosk::mosk::QvOutlineStyle");
MOSK_RUNTIME_CLASS_DEFINE(QvLeftOutlineStyle, Style, "vosk::mosk::QvLeftOutlineStyle");
MOSK_RUNTIME_CLASS_DEFINE(QvTextNode, Node, "vosk::mosk::QvTextNode");
MOSK_RUNTIME_CLASS_DEFINE(QvRectangle, Node, "vosk::mosk::QvRectangle");

// ---- the text node ----

QvTextNode::QvTextNode() : m_cache(std::make_unique<zarn::menu::QuadOutputCache>(5400, 1)) {}

// Defined here because the unique_ptr member needs the complete cache type, which the header only
// forward declares.
QvTextNode::~QvTextNode() = default;

bool QvTextNode::onStream(System& system, Stream& stream) {
    // The first visit that fails ends the chain, so later fields stay unread and the cache is left
    // as it was.
    if (!Node::onStream(system, stream) || !stream.streamData(system, m_string, "String", nullptr) ||
        !stream.streamStyle(system, m_style, "Style", nullptr) || !stream.streamData(system, m_type, "Type", nullptr))
        return false;
    onFlushCache();
    return true;
}

void QvTextNode::onFlushCache() {
    // Code that fills the cache through quadCache() must set m_cacheClean to false, or this
    // returns early and old quads stay.
    if (m_cacheClean) return;
    m_cache->clean();
    m_cacheClean = true;
}

// ---- the outlined rectangle ----

bool QvRectangle::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamFloat(m_thickness, "Thickness");
}

void QvRectangle::onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    paint(system, mode, rectangle, clip, pipe, m_thickness);
}

void QvRectangle::paint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* /*clip*/, EffectPipe& pipe,
                        float /*thickness*/) {
    const float x = rectangle.position.x, y = rectangle.position.y;
    const float r = x + rectangle.size.x, b = y + rectangle.size.y;
    const float s = pipe.m_showLevel;
    auto bar = [&](float left, float top, float right, float bottom, float shade, float alpha) {
        PaintData quad;
        const float xs[4] = {left, right, right, left};
        const float ys[4] = {top, top, bottom, bottom};
        for (int corner = 0; corner < 4; ++corner) {
            quad.vertices[corner].position = Coordinate3(xs[corner], ys[corner], 0);
            quad.vertices[corner].color = Color(shade, shade, shade, alpha);
        }
        pipe.picturePaint(system, 0, quad);
    };
    // The shade goes first so that the bars lie over it; at show level 0.5 its alpha is 0.2 and
    // theirs 0.5.
    bar(x, y, r, b, 0, 0.4f * s);
    bar(x, y, r, y + 2, 1, s);
    // Starts below the top bar, which already covers the corner: with x 10, y 20 and size 100 by
    // 50 it spans 108 to 110 across and 22 to 70 down.
    bar(r - 2, y + 2, r, b, 1, s);
    bar(x, b - 2, r - 2, b, 1, s);
    bar(x, y + 2, x + 2, b, 1, s);
}

}  // namespace vosk::mosk
