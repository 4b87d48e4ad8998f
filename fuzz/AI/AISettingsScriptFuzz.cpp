// Arbitrary text run as script lines of the AI's vocabulary ("aiSettings", the template registries
// "AITemplate", "AITemplatePlugIn", "weaponTemplate" and "kitTemplate", the landing zones, the
// strategies of "aiStrategy", the bot placements and the orders to bots, with "AI.kill" and
// "AI.reset" in between) on a fresh AI module: counts, names
// and indexes of every kind reach the
// settings and registries, which must refuse what they cannot hold, never read or write outside
// their tables, and let go of every template and plug-in once. The active AI template then makes
// AI objects whose records outlive a reset of the table and go with their objects. Last, a
// statement of every kind runs at every level through the interpreter of every vehicle type the
// lines wired, for a bot with and without a plan debugger.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "AI/Module/AIModule.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/AITemplateManagers.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/BAPAResetControls.h"
#include "AIBotActionPlan/BAPAMoveToDirect.h"
#include "AIBotActionPlan/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/BAPASoldierPose.h"
#include "AIBotActionPlan/BAPATrigger.h"
#include "AIBotActionPlan/BAPATriggerContinously.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BAPConTrue.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIPlanInterpreter/PlanInterpreter.h"
#include "Engine/Core/Debug.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "../ScriptLines.h"

using namespace vosk;

namespace {

// A few dozen lines reach every command with its checks; more only repeat that work.
constexpr int MaxInputLines = 64;

// A bot that is always in play, so that the interpreter dispatches its statements.
class PlayingBot final : public qv::ai::BotMain {
public:
    PlayingBot()
        : BotMain(nullptr, 3, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    bool isJustSpawned() override { return false; }
};

// A statement of any kind, carrying itself out at once.
class AnyKind final : public qv::ai::BAPStatement {
public:
    explicit AnyKind(int type) : mType(type) {}
    bool execute(qv::ai::Bot*, bool& success, bool& finished) override {
        success = true;
        finished = true;
        return true;
    }
    qv::ai::BAPStatementType getId() const override { return static_cast<qv::ai::BAPStatementType>(mType); }
    bool hasDefault() const override { return true; }

private:
    int mType;
};

void runEveryKind() {
    qv::ai::AISettings* settings = qv::ai::aiSettings;
    if (settings == nullptr) return;
    PlayingBot bot;
    qv::ai::BAPATrigger trigger(zarn::io::PIFire, nullptr, nullptr, 0, 0);
    qv::ai::BAPAResetControls reset(true, true, true, 0);
    qv::ai::BAPATriggerContinously held(zarn::io::PIFire, new qv::ai::BAPConTrue, nullptr, new qv::ai::BAPConFalse, 0,
                                        0);
    qv::ai::BAPASoldierPose pose(qv::ai::SPLying, new qv::ai::BAPConTrue, 0);
    qv::ai::BAPAMoveToDirect move(&bot, zarn::Pos3(10.0f, 0.0f, 10.0f), 4.0f, 2.0f, new qv::ai::BAPConFalse, 0, 0,
                                  false);
    qv::ai::BAPAMoveToObjectFinding toObject(&bot, 0xFFFFFFFFu, 5.0f, 4.0f, 2.0f, new qv::ai::BAPConFalse, 0, 0, true,
                                             nullptr, 5.0f);
    for (bool debugged : {false, true}) {
        bot.enableBotScriptDebugger(debugged);
        for (int vehicle = 0; vehicle < settings->getNVehiclesTypes(); ++vehicle) {
            qv::ai::PlanInterpreter* interpreter = settings->getPlanInterpreter(vehicle);
            if (interpreter == nullptr) continue;
            for (int level = 0; level <= qv::ai::BLLNone; ++level) {
                bot.setLodLevel(static_cast<qv::ai::BotLodLevel>(level));
                for (int type = -1; type <= qv::ai::kBAPStatementTypeCount; ++type) {
                    AnyKind any(type);
                    qv::ai::BAPStatement* statement = &any;
                    if (type == qv::ai::BAPSTTrigger) statement = &trigger;
                    if (type == qv::ai::BAPSTResetControls) statement = &reset;
                    if (type == qv::ai::BAPSTTriggerContinously) statement = &held;
                    if (type == qv::ai::BAPSTSoldierPose) statement = &pose;
                    if (type == qv::ai::BAPSTMoveTo) statement = &move;
                    if (type == qv::ai::BAPSTMoveToObject) statement = &toObject;
                    bool success = true, finished = false;
                    interpreter->execute(statement, &bot, success, finished);
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        zarn::setChannelStream(&sink);
        zarn::mainConsoleObjects.registerConsoleObjects(qv::ai::aiCommandList());
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    const size_t length = korrin_fuzz::lengthOfLines(data, size, MaxInputLines);
    qv::ai::Module::reset();
    if (length != 0) {
        std::string lines(reinterpret_cast<const char*>(data), length);
        if (lines.back() != '\n') lines += '\n';
        zarn::io::OldConsole console;
        console.setEchoErrors(false);
        std::string result;
        console.executeLine(lines, result, false, false, false, false, false);
    }
    if (qv::ai::AITemplate* made =
            qv::ai::aiTemplateManager != nullptr ? qv::ai::aiTemplateManager->getActiveTemplate() : nullptr) {
        qv::ai::IAIObject* objects[2] = {made->createObject(1, nullptr), made->createObject(2, nullptr)};
        for (int round = 0; round < 2; ++round) {
            for (qv::ai::IAIObject* object : objects)
                for (int side : {1, 2, 1})
                    if (object != nullptr) object->getInformation(side);
            if (round == 0) qv::ai::Module::reset();
        }
        for (qv::ai::IAIObject* object : objects)
            if (object != nullptr) object->release();
    }
    runEveryKind();
    // Nothing the input made outlives it: the module's objects, the output, the pending message.
    qv::ai::Module::kill();
    static_cast<std::ostringstream&>(zarn::channelStream()).str(std::string());
    zarn::Debug::flushPending();
    return 0;
}
