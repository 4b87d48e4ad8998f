#pragma once
// The manager of the bots' scripts as the AI main object reaches it: each AI frame it advances
// every running script by one step. None exists until the AI's scripting makes one.
namespace vosk::qv::ai {

class IAIScriptManager {
public:
    virtual ~IAIScriptManager() = default;
    virtual void updateRunningScripts() = 0;

    // The script manager; null when none exists.
    inline static IAIScriptManager* m_instance = nullptr;
};

}  // namespace vosk::qv::ai
