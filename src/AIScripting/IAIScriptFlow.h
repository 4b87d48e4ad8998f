#pragma once
// The base of the flows, the statements that decide which of their children run and when. The
// text forms of ScriptFlowType are in AIScripting/Script/ScriptTypeText.h.
#include "AIScripting/IAIScriptStatement.h"

namespace vosk::qv::ai {

enum ScriptFlowType : int {
    SFTCall = 0,
    SFTIf = 1,
    SFTParallel = 2,
    SFTSerial = 3,
    SFTWhen = 4,
    SFTWhile = 5,
    SFTUnknown = 6,
};

class IAIScriptFlow : public IAIScriptStatement {
public:
    int getStatementType() const override { return 1; }
    virtual ScriptFlowType getType() const = 0;

protected:
    // The AI game time of the flow's last fresh execution; far in the past until the first.
    float m_lastExecutionTime = -1000000000.0f;
};

}  // namespace vosk::qv::ai
