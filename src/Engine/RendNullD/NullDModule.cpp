/*
 * Appends one entry to the caller's list, tying the null renderer's class id to its factory.
 */
#include "Engine/RendNullD/NullDModule.h"

#include "Engine/RendNullD/NullDRenderer.h"

namespace vosk::zarn::rend {

void NullDModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_RendererNullD, "vosk.zarn.rend.Renderer.NullDevice", &NullDRenderer::create});
}

}  // namespace vosk::zarn::rend
