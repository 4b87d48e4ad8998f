/*
 * Gives each case a freshly initialised AI module whose channel output lands in a string stream. A
 * case sends a console line through run and compares one string, the answer followed by whatever
 * the channels printed meanwhile. Teardown closes and releases the module, then kills the start-up
 * objects, so it also works for a case that has already sent "AI.kill" itself. LevelGame is a
 * stand-alone game object for cases that need one behind the global game pointer.
 */
#pragma once
// The fixture of the AI module cases (AIModule*Test.cpp): the module made and initialised, the
// channels caught, and one console line's answer with what the channels printed.
#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "AIStrategicEntity/AILandingZone.h"
#include "AI/Module/AIConsole.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/AITemplateManagers.h"
#include "AI/Module/DummyObject.h"
#include "AI/Module/SmartFunctionContainer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BAPEntry.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "BotWorld.h"
#include "support/ConsoleLine.h"
#include "support/TextCount.h"
#include "Engine/Io/PathCheck.h"
#include "support/TestGame.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk;
using korrin_test::runLine;

namespace ai_module_test {

struct AIModule : ::testing::Test {
    AIModule() {
        zarn::setChannelStream(&channels);
        module->init();
    }
    ~AIModule() override {
        module->close();
        module->release();
        qv::ai::Module::kill();
        // The stream is a member and dies right after this body, so the channels must let go of it
        // here, after the last teardown step that could print.
        zarn::setChannelStream(nullptr);
    }
    // The line's answer, then what the channels printed.
    std::string run(const std::string& line) {
        // Run in its own statement: the text may only be taken once the line has finished
        // printing.
        std::string answer = runLine(line);
        return answer + korrin_test::takeChannelText(channels);
    }
    std::string takeChannels() { return korrin_test::takeChannelText(channels); }
    std::ostringstream channels;
    qv::ai::Module* module = new qv::ai::Module();
};

// A game outside co-operative play, with no level folder.
class LevelGame final : public korrin_test::TestGame {
public:
    // Constant counts: the game lives on a case's stack, so no release may delete it.
    int addRef() override { return 1; }
    int release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return std::string(); }
};

}  // namespace ai_module_test

using ai_module_test::AIModule;
using ai_module_test::LevelGame;
