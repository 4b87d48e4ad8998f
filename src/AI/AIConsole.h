#pragma once
// The object behind the AI's script vocabulary. There is one a process: the AI module makes it at
// start-up and again on "AI.reset", and deletes it on "AI.kill". It owns the AI main object once
// "AI.init" has started the AI.
namespace vosk::qv::ai {

class AIMain;

class AIConsole {
public:
    AIConsole();
    virtual ~AIConsole();
    AIConsole(const AIConsole&) = delete;
    AIConsole& operator=(const AIConsole&) = delete;

    static AIConsole* getInstance() { return m_instance; }
    // The AI main object behind the IAIMain singleton, or null.
    static AIMain* getActiveAIMain();

    // Starts the AI once: makes the AI main object and initialises it ("Successfully initialized
    // AI"); a second call only warns "Error: AI already initialized". The number is not used.
    void init(int n);
    // Resets the AI main object when there is one; true.
    virtual bool reset();
    // An assertion report on request; nothing else happens.
    void debug();

    // The one console; null when none exists.
    inline static AIConsole* m_instance = nullptr;

private:
    AIMain* m_aiMain = nullptr;
};

}  // namespace vosk::qv::ai
