#pragma once
// The bot updaters: each keeps one script variable equal to a property of one bot (whether it is
// there, its health, its position, the handle of its current equipment), read afresh on every
// run. A dead bot, or one whose equipment names no information any more, gives the kind's dead
// value. Neither the bot nor the variable belongs to the updater.
#include "AIScripting/IAIScriptVariableUpdater.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class Information;

class ISVUBot : public IAIScriptVariableUpdater {
public:
    ISVUBot(Bot* bot, ScriptVariableUpdaterType type) : IAIScriptVariableUpdater(type), m_bot(bot) {}

protected:
    // The information the bot's current equipment names; null when the bot is dead or the handle
    // names nothing.
    Information* liveInformation() const;

    Bot* m_bot;
};

class SVUBotExists final : public ISVUBot {
public:
    SVUBotExists(Bot* bot, AIScriptVariable<bool>* variable) : ISVUBot(bot, SVUTBotExists), m_variable(variable) {}
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;

private:
    AIScriptVariable<bool>* m_variable;
};

// The health of the information's physical plug-in; 1.0 for an information without one.
class SVUBotHealth final : public ISVUBot {
public:
    SVUBotHealth(Bot* bot, AIScriptVariable<float>* variable) : ISVUBot(bot, SVUTBotHealth), m_variable(variable) {}
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;

private:
    AIScriptVariable<float>* m_variable;
};

class SVUBotPos final : public ISVUBot {
public:
    SVUBotPos(Bot* bot, AIScriptVariable<zarn::Vec3>* variable) : ISVUBot(bot, SVUTBotPosition), m_variable(variable) {}
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;

private:
    AIScriptVariable<zarn::Vec3>* m_variable;
};

// The handle of the current equipment; all bits set (not 0) for none.
class SVUBotVehicle final : public ISVUBot {
public:
    SVUBotVehicle(Bot* bot, AIScriptVariable<unsigned int>* variable)
        : ISVUBot(bot, SVUTBotVehicle), m_variable(variable) {}
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;

private:
    AIScriptVariable<unsigned int>* m_variable;
};

}  // namespace vosk::qv::ai
