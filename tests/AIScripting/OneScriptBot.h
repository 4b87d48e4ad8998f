#pragma once
// One stand-in bot that the bot-script commands find by its name and id, and the bot manager that
// knows only it (making one while the AI's own exists is reported as an assertion). The bot is dead
// until a test makes it live.
#include <string>
#include <utility>

#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"

namespace korrin_test {

class NamedScriptBot final : public vosk::qv::ai::BotMain {
public:
    NamedScriptBot(std::string name, unsigned int id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
          mName(std::move(name)) {}
    std::string getName() const override { return mName; }
    bool isDead() override { return !alive; }
    bool alive = false;

private:
    std::string mName;
};

struct OneScriptBot final : vosk::qv::ai::IBotManager {
    OneScriptBot(const std::string& name, unsigned int id) : bot(name, id), id(id) {}
    unsigned int getBotCount() const override { return 1; }
    vosk::qv::ai::Bot* getBotFromId(unsigned int wanted) const override { return wanted == id ? &bot : nullptr; }
    vosk::qv::ai::Bot* getBotFromName(const std::string& name) const override {
        return name == bot.getName() ? &bot : nullptr;
    }
    mutable NamedScriptBot bot;
    unsigned int id;
};

}  // namespace korrin_test
