#pragma once
// What runs a bot's plan statements: the interpreter of the vehicle type the bot controls. Plans
// run their children through it and the bot hands it its plan's root once a step.
namespace vosk::qv::ai {

class Bot;
class BotScript;

class PlanInterpreter {
public:
    virtual ~PlanInterpreter() = default;
    virtual bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) = 0;
};

}  // namespace vosk::qv::ai
