/*
 * Clears stored drawing records on request or when the renderer goes from on to off; switching it
 * on clears nothing.
 */
#include "AI/Module/AIDebugRenderer.h"

namespace vosk::qv::ai {

AIDebugRenderer::~AIDebugRenderer() {
    mLines.clear();
    mAreaLineStrips.clear();
    mSphereOutlines.clear();
    mTexts.clear();
}

bool AIDebugRenderer::reset() {
    mLines.clear();
    mSphereOutlines.clear();
    mTexts.clear();
    return true;
}

void AIDebugRenderer::setEnable(bool on) {
    if (mEnabled && !on) reset();
    mEnabled = on;
}

}  // namespace vosk::qv::ai
