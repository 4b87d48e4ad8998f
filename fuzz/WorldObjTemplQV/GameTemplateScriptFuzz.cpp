// Arbitrary text run as a template script on a console with the world, template base and game
// object modules' commands; every template made is saved, the saved lines are read back on a fresh
// template manager and saved again. A saved line the console refuses, or a second save that differs
// from the first, aborts: what the game kinds write must read back to the same templates.
#include <cstddef>
#include <cstdint>

#include "Engine/Core/ClassManager.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "../Engine/WorldObjTemplBase/TemplateScriptRun.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        template_script::setUpWorld();
        // Its classes for the class manager, its pool and its commands on the main console; the
        // kind names go to each fresh template manager.
        auto* game = new ObjTemplQVModule();
        classManager->registerServer(game);
        game->init();
        game->release();
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    template_script::runSaveAndReadBack(data, size, &registerGameTemplateClasses, true);
    template_script::endInput();
    return 0;
}
