/*
 * Declares the renderer and render view singletons for the class manager and ties two console
 * commands to the module's lifetime. The static command objects are constructed with one shared
 * list; init hands that list to the console and close takes it back.
 */
#include "Engine/Rend/RendModule.h"

#include <list>

#include "Engine/Rend/IRenderer.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/RendMisc/RenderView.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::rend {

namespace {

// Must stay above the command objects: statics in one file are constructed in order, and their
// constructors receive this list.
std::list<ConsoleObject*> gRendererCommands;

bool rendererExists() { return renderer != nullptr; }

// The command lambdas dereference renderer without a check of their own, so both carry this test.
constexpr ConsoleBindingOptions kOnRenderer{.active = &rendererExists};

SetConsoleClassDefaults sRendererDefaults("Renderer", c_fullAccess);
ConsoleMethod<void(const std::string&)> sBeginGlobalCluster(
    gRendererCommands, "beginGlobalCluster", [](const std::string& name) { renderer->beginGlobalCluster(name); },
    kOnRenderer);
ConsoleMethod<void()> sEndGlobalCluster(
    gRendererCommands, "endGlobalCluster", [] { renderer->endGlobalCluster(); }, kOnRenderer);

}  // namespace

void Module::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"Renderer", singletonSlot(renderer), IID_IRenderer, CID_RendererNullD});
    singletons.push_back({"RenderView", singletonSlot(renderView), IID_IRenderView, CID_RenderView});
}

bool Module::init() {
    mainConsoleObjects.registerConsoleObjects(gRendererCommands);
    return true;
}

bool Module::close() {
    mainConsoleObjects.unregisterConsoleObjects(gRendererCommands);
    return true;
}

}  // namespace vosk::zarn::rend
