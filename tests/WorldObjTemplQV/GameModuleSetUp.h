#pragma once
// For tests that run template commands: the world module's commands on the main console and the
// game object module registered and initialised while it lives; and a template's script as text.
#include <string>

#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/WorldModule.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "engine/console/ConsoleObjects.h"

namespace korrin_test {

struct GameModuleSetUp {
    GameModuleSetUp() {
        static const bool registered =
            vosk::zarn::mainConsoleObjects.registerConsoleObjects(vosk::zarn::world::worldModuleCommandList());
        (void)registered;
        module = new vosk::zarn::world::ObjTemplQVModule();
        vosk::zarn::classManager->registerServer(module);
        ok = module->init();
    }
    ~GameModuleSetUp() { module->release(); }
    GameModuleSetUp(const GameModuleSetUp&) = delete;
    GameModuleSetUp& operator=(const GameModuleSetUp&) = delete;

    vosk::zarn::world::ObjTemplQVModule* module = nullptr;
    bool ok = false;
};

// The named template's script, "(false) " before it when makeScript answered false.
inline std::string templateScriptOf(const std::string& name) {
    using namespace vosk::zarn;
    auto* t = const_cast<world::IObjectTemplate*>(world::objectTemplateManager->getTemplate(name));
    auto* stream = new io::MemStream();
    const bool written = static_cast<world::ObjectTemplate*>(t)->makeScript(static_cast<io::IMemStream*>(stream));
    std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return (written ? "" : "(false) ") + text;
}

}  // namespace korrin_test
