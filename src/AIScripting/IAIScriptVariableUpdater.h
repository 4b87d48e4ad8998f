#pragma once
// The base of the variable updaters, the statements that write one script variable from the state
// of the game each time they run. An updater is complete from its creation and has no children.
#include "AIScripting/IAIScriptStatement.h"

namespace vosk::qv::ai {

// 5 is the kind of every comparer updater and 8 is carried by none; neither has a text name.
enum ScriptVariableUpdaterType : int {
    SVUTBotExists = 0,
    SVUTBotDistance = 1,
    SVUTBotPosition = 2,
    SVUTBotHealth = 3,
    SVUTBotVehicle = 4,
    SVUTComparer = 5,
    SVUTExecutionTime = 6,
    SVUTTime = 7,
    SVUTNone = 8,
    SVUTPlayerVehicle = 9,
    SVUTPlayerExists = 10,
    SVUTPlayerDistance = 11,
    SVUTPlayerPosition = 12,
    SVUTUnknown = 13,
};

// The comparison of a comparer updater; 6 is what an unrecognised word gives.
enum SVUCompareType : int {
    SVUCTLess = 0,
    SVUCTGreater = 1,
    SVUCTLessEqual = 2,
    SVUCTGreaterEqual = 3,
    SVUCTEqual = 4,
    SVUCTNotEqual = 5,
    SVUCTUnknown = 6,
};

class IAIScriptVariableUpdater : public IAIScriptStatement {
public:
    explicit IAIScriptVariableUpdater(ScriptVariableUpdaterType type) : m_type(type) {}

    int getStatementType() const override { return 2; }
    bool isCloseable() const override { return true; }
    bool isClosed() const override { return true; }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    int getFirstChildIndex() const override { return -1; }
    IAIScriptStatement* getChild(int) override { return nullptr; }
    IAIScriptStatement* getFirstChildAndIndex(int& index) override {
        index = -1;
        return nullptr;
    }
    IAIScriptStatement* getNextChildAndIndex(int& index) override {
        index = -1;
        return nullptr;
    }
    virtual ScriptVariableUpdaterType getType() const { return m_type; }

protected:
    // Every updater ends each run this way: it completes in one execution and never fails.
    static void completed(bool& finished, bool& stop, bool& ok) { finished = stop = ok = true; }

    ScriptVariableUpdaterType m_type;
};

}  // namespace vosk::qv::ai
