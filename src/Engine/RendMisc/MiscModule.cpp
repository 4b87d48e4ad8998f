/*
 * Offers the module's three classes to whoever collects the list, appending to the caller's vector
 * a class id, a dotted name and a static create function each.
 */
#include "Engine/RendMisc/MiscModule.h"

#include "Engine/RendMisc/RenderBlocks.h"
#include "Engine/RendMisc/RenderView.h"

namespace vosk::zarn::rend {

void MiscModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_RenderView, "vosk.zarn.rend.RenderView.Standard", &RenderView::create});
    classes.push_back({CID_MemIndexBlock, "vosk.zarn.rend.IndexBlock.Memory", &MemIndexBlock::create});
    classes.push_back({CID_MemVertexBlock, "vosk.zarn.rend.VertexBlock.Memory", &MemVertexBlock::create});
}

}  // namespace vosk::zarn::rend
