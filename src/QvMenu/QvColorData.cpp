/*
 * Holds a colour as data and multiplies painted quads by colours that follow data. Both effects
 * bring m_color up to date from their sources in change and then scale the four channels of each
 * corner by it.
 */
#include "QvMenu/QvColorData.h"

#include "menuframework/Stream.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvColorData, Data, "vosk::mosk::QvColorData");
MOSK_RUNTIME_CLASS_DEFINE(QvMultiplyColorEffect, ColorEffect, "vosk::mosk::QvMultiplyColorEffect");
MOSK_RUNTIME_CLASS_DEFINE(QvMultiplyColorEffect2, ColorEffect, "vosk::mosk::QvMultiplyColorEffect2");

namespace {

// Works channel by channel on the quad itself: a corner alpha of 0.5 times 0.5 leaves 0.25, so
// effects applied one after another add up as products.
void multiplyCorners(PaintData& quad, const Color& by) {
    for (Vertex& corner : quad.vertices) {
        corner.color.red *= by.red;
        corner.color.green *= by.green;
        corner.color.blue *= by.blue;
        corner.color.alpha *= by.alpha;
    }
}

}  // namespace

bool QvColorData::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && m_color.stream(stream);
}

// The colour effect's own colour is not visited: it is what the sources give.
bool QvMultiplyColorEffect::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && stream.streamData(system, m_red, "Red", nullptr) &&
           stream.streamData(system, m_green, "Green", nullptr) && stream.streamData(system, m_blue, "Blue", nullptr) &&
           stream.streamData(system, m_alpha, "Alpha", nullptr);
}

// m_color is written anew for each quad, so nothing carries over from the one before; a channel
// without a source is 1 and leaves the corners as they are.
bool QvMultiplyColorEffect::change(System& system, PaintData& quad, EffectPipe& /*stage*/) {
    m_color.red = dataValue(system, m_red, 1);
    m_color.green = dataValue(system, m_green, 1);
    m_color.blue = dataValue(system, m_blue, 1);
    m_color.alpha = dataValue(system, m_alpha, 1);
    multiplyCorners(quad, m_color);
    return true;
}

bool QvMultiplyColorEffect2::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && stream.streamData(system, m_alpha, "Alpha", nullptr);
}

bool QvMultiplyColorEffect2::change(System& system, PaintData& quad, EffectPipe& /*stage*/) {
    // Without a source the alpha is left alone: 1 from the constructor, or the last value read.
    if (m_alpha != nullptr) m_color.alpha = m_alpha->value(system);
    multiplyCorners(quad, m_color);
    return true;
}

}  // namespace vosk::mosk
