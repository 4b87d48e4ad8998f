#pragma once
// A plan statement: the inputs it drives (bit n for player input n), the id of the plan generator
// that built it, its kind for the interpreter and whether its own execute does its work (true for
// combiners, flow control, wrappers and interrupt controls; false for the actions that an
// interpreter entry carries out).
#include <string>

#include "AIBotActionPlan/BAPStatementType.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"

namespace vosk::qv::ai {

class BAPStatement : public BotScript {
public:
    explicit BAPStatement(int creatorId = kNoCreator, unsigned long long controls = 0)
        : m_controls(controls), mCreatorId(creatorId) {
        ++news;
    }
    ~BAPStatement() override { ++destroys; }

    virtual unsigned long long getControls() const { return m_controls; }
    virtual BAPStatementType getId() const = 0;
    virtual bool hasDefault() const = 0;
    // A description of the statement for the plan debugger.
    virtual void debug(BotScriptDebugger::DebugLevel level, std::string& text);

    int getCreatorId() const override { return mCreatorId; }
    void setCreatorId(int id) { mCreatorId = id; }

    // The creator id of statements whose constructor takes none.
    static constexpr int kNoCreator = -1;
    // Statements made and destroyed since the program started.
    static inline int news = 0;
    static inline int destroys = 0;

protected:
    // What an action that only an interpreter entry can carry out does when it is run directly:
    // it fails, ends, and reports that it could not be run.
    static bool notRunDirectly(bool& success, bool& finished) {
        success = false;
        finished = true;
        return false;
    }

    unsigned long long m_controls;

private:
    int mCreatorId;
};

}  // namespace vosk::qv::ai
