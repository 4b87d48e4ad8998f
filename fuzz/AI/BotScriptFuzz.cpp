// Arbitrary text run line by line as the bot-script vocabulary ("aiScript", with "AI.kill" and
// "AI.reset"), with a pass of the running scripts after every line and a stand-in bot that the bot
// commands find by id 1 or by the name "bot": names, types, nesting and the order of statements
// reach the manager, which must refuse what does not fit, bound the compile stack, own every
// statement and variable once, and run what it started without spinning. No command makes a
// subroutine, so the target does, through the manager's creator: a line "#sub NAME SCRIPT". Content
// cannot make a subroutine reach itself (a Call flow is armed with a root that exists when it is
// set), so "#call FROM TO" appends a Call flow of subroutine TO to the root of subroutine FROM's
// script when that root takes statements. "#time T" sets the AI game time, which otherwise moves
// on by one per pass, so flows also meet time set back. The commands' orders and waypoint lists reach
// the bot, which reads every weight of each order it is given. No command makes a comparer either:
// "#cmp TYPE FIRST SECOND RESULT" and "#gcmp ..." call the manager's two creators, the type read as
// its word or symbol.
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <sstream>
#include <string>

#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AI/Module/AIModule.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/BotMain.h"
#include "AIScripting/IAIScript.h"
#include "AIScripting/IAIScriptManager.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/AIScriptSubroutine.h"
#include "AIScripting/Script/ModuleScriptTools.h"
#include "AIScripting/Script/ScriptFlows.h"
#include "AIScripting/Script/ScriptTypeText.h"
#include "Engine/Core/Debug.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "AIScriptInput.h"

using namespace vosk;

namespace {

constexpr int MaxScriptLines = 64;

class ScriptedBot final : public qv::ai::BotMain {
public:
    ScriptedBot()
        : BotMain(nullptr, 1, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    std::string getName() const override { return "bot"; }
    // The commands' orders: every weight a bot reads, one per behaviour, is read at once.
    bool recieveOrder(qv::ai::BotOrder* order) override { return takeOrder(order); }
    bool recieveOrder(qv::ai::BotOrder* order, std::list<unsigned int>&) override { return takeOrder(order); }

private:
    bool takeOrder(const qv::ai::BotOrder* order) {
        if (order == nullptr || order->factors == nullptr) return false;
        for (unsigned i = 0; i < BotMain::getNBehaviours(); ++i) mWeights += order->factors[i];
        return true;
    }
    float mWeights = 0;
};

class OneBotManager final : public qv::ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 1; }
    qv::ai::Bot* getBotFromId(unsigned int id) const override { return id == 1 ? &mBot : nullptr; }
    qv::ai::Bot* getBotFromName(const std::string& name) const override { return name == "bot" ? &mBot : nullptr; }

private:
    mutable ScriptedBot mBot;
};

// The AI game time the flows read: one step per pass unless the input sets it.
class PassClock final : public qv::ai::IAITimer {
public:
    float getGameTime() const override { return mNow; }
    float getTimeIncrease() const override { return 1.0f; }
    double getUpdateTime() const override { return 0; }
    float mNow = 0;
};

// The target's own lines; false for a line of the vocabulary.
bool runTargetLine(const std::string& line, PassClock* clock) {
    std::istringstream words(line);
    std::string verb, first, second;
    words >> verb >> first >> second;
    if (verb == "#sub") {
        if (qv::ai::IAIScriptManager::m_instance != nullptr)
            qv::ai::IAIScriptManager::m_instance->createSubroutine(first, second);
        return true;
    }
    if (verb == "#call") {
        auto* manager = qv::ai::ModuleScriptTools::getManager();
        qv::ai::AIScriptSubroutine* from = manager != nullptr ? manager->getSubroutine(first) : nullptr;
        qv::ai::IAIScriptStatement* root = from != nullptr ? from->getScript()->getStatement() : nullptr;
        if (root != nullptr && root->canAddStatement()) {
            auto* call = new qv::ai::SFCallSubroutine();
            std::string message;
            call->setSubroutine(second, message);
            if (!root->addStatement(call)) delete call;
        }
        return true;
    }
    if (verb == "#cmp" || verb == "#gcmp") {
        // first: the type's word; second: the first operand.
        std::string other, result;
        words >> other >> result;
        qv::ai::SVUCompareType type = qv::ai::SVUCTUnknown;
        std::istringstream(first) >> type;
        if (auto* manager = qv::ai::ModuleScriptTools::getManager())
            verb == "#cmp" ? manager->CmpUpd(type, second, other, result)
                           : manager->GCmpUpd(type, second, other, result);
        return true;
    }
    if (verb == "#time") {
        float time = 0;
        if (clock != nullptr && std::istringstream(first) >> time) clock->mNow = time;
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrin_fuzz::registerAIVocabularyOnce();
    if (size > 8192) return 0;
    const size_t length = korrin_fuzz::takeAIScriptLines(data, size, MaxScriptLines);
    {
        OneBotManager bots;
        // Another AI clock, when one exists, stays the one the flows read.
        std::optional<PassClock> passClock;
        if (qv::ai::IAITimer::instance == nullptr) passClock.emplace();
        PassClock* clock = passClock ? &*passClock : nullptr;
        zarn::io::OldConsole console;
        console.setEchoErrors(false);
        std::istringstream lines(std::string(reinterpret_cast<const char*>(data), length));
        for (std::string line; std::getline(lines, line);) {
            std::string result;
            if (!runTargetLine(line, clock))
                console.executeLine(line + "\n", result, false, false, false, false, false);
            if (qv::ai::IAIScriptManager::m_instance != nullptr)
                qv::ai::IAIScriptManager::m_instance->updateRunningScripts();
            if (clock != nullptr) clock->mNow += 1;
        }
        // The bot goes now: nothing of the scripts may reach it afterwards.
        qv::ai::Module::kill();
        if (qv::ai::IAIScriptManager::m_instance != nullptr)
            qv::ai::IAIScriptManager::m_instance->updateRunningScripts();
    }
    delete qv::ai::IAIScriptManager::m_instance;
    static_cast<std::ostringstream&>(zarn::channelStream()).str(std::string());
    zarn::Debug::flushPending();
    return 0;
}
