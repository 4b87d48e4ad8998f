#pragma once
// How combiners, flow control and wrappers run their children: through the bot's plan interpreter,
// so that each child is carried out by its kind and the bot's level of detail, never by calling
// its execute directly.
namespace vosk::qv::ai {

class BAPStatement;
class Bot;
class PlanInterpreter;

// The interpreter of the bot, which must be a bot main object; any other bot is reported
// ("Bot has not BotMain implementation") under the caller's path and line and has none.
PlanInterpreter* childInterpreter(Bot* bot, const char* path, int line);
// Runs one child for one step; without an interpreter the child fails and ends.
bool runChild(PlanInterpreter* interpreter, BAPStatement* child, Bot* bot, bool& success, bool& finished);

}  // namespace vosk::qv::ai
