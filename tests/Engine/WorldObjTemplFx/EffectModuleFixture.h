#pragma once
// A world with the effect module registered and started, for the effect tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/ConsoleLine.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObjTemplFx/Light.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"

namespace effect_test {

using namespace simple_world;

// A world with the effect module registered and started, and the world module's commands, which
// make templates.
class EffectModule : public ::testing::Test {
protected:
    EffectModule() {
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        classManager->registerServer(module);
        EXPECT_TRUE(module->init());
    }
    ~EffectModule() override {
        module->release();
        Emitter::mDebugNoParticles = false;
    }

    LightTemplate* light(const std::string& name) {
        return static_cast<LightTemplate*>(
            static_cast<ObjectTemplate*>(const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name))));
    }
    static std::string ambient(const LightTemplate* t) { return ConsoleType<Vec3>::format(t->getAmbient()); }
    static std::string scriptOf(ObjectTemplate* t, uint32_t limit = 0) {
        auto* stream = new io::MemStream();
        if (limit != 0) stream->setSizeLimit(limit);
        const bool written = t->makeScript(static_cast<io::IMemStream*>(stream));
        std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
        stream->release();
        return (written ? "" : "(false) ") + text;
    }

    // Runs script lines: a create line must answer the name it made, every other line nothing.
    static void run(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            const std::string create = "ObjectTemplate.create ";
            const std::string answer = line.rfind(create, 0) == 0 ? line.substr(line.rfind(' ') + 1) : "";
            EXPECT_EQ(korrin_test::runLine(line), answer) << line;
        }
    }

    SimpleWorld world;
    ObjTemplFxModule* module = new ObjTemplFxModule();
};

}  // namespace effect_test
