// Arbitrary text run line by line as the bot-script vocabulary ("aiScript", with "AI.kill" and
// "AI.reset"), with a pass of the running scripts after every line and a stand-in bot that the bot
// commands find by id 1 or by the name "bot": names, types, nesting and the order of statements
// reach the manager, which must refuse what does not fit, bound the compile stack, own every
// statement and variable once, and run what it started without spinning.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "AI/IBotManager.h"
#include "AI/Module/AIModule.h"
#include "AIBot/Main/BotMain.h"
#include "AIScripting/IAIScriptManager.h"
#include "Engine/Core/Debug.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "../ScriptLines.h"

using namespace vosk;

namespace {

constexpr int MaxScriptLines = 64;

class ScriptedBot final : public qv::ai::BotMain {
public:
    ScriptedBot()
        : BotMain(nullptr, 1, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    std::string getName() const override { return "bot"; }
};

class OneBotManager final : public qv::ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 1; }
    qv::ai::Bot* getBotFromId(unsigned int id) const override { return id == 1 ? &mBot : nullptr; }
    qv::ai::Bot* getBotFromName(const std::string& name) const override { return name == "bot" ? &mBot : nullptr; }

private:
    mutable ScriptedBot mBot;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        zarn::setChannelStream(&sink);
        zarn::mainConsoleObjects.registerConsoleObjects(qv::ai::aiConsoleObjects());
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    const size_t length = korrin_fuzz::lengthOfLines(data, size, MaxScriptLines);
    qv::ai::Module::reset();
    {
        OneBotManager bots;
        zarn::io::OldConsole console;
        console.setEchoErrors(false);
        std::istringstream lines(std::string(reinterpret_cast<const char*>(data), length));
        for (std::string line; std::getline(lines, line);) {
            std::string result;
            console.executeLine(line + "\n", result, false, false, false, false, false);
            if (qv::ai::IAIScriptManager::m_instance != nullptr)
                qv::ai::IAIScriptManager::m_instance->updateRunningScripts();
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
