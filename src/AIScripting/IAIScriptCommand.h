#pragma once
// The base of the commands, the statements that give orders to bots.
#include "AIScripting/IAIScriptStatement.h"

namespace vosk::qv::ai {

// 8 is what an unrecognised command word gives; it has no name.
enum ScriptCommandType : int {
    SCTAvoid = 0,
    SCTChange = 1,
    SCTFire = 2,
    SCTIdle = 3,
    SCTMedicSupport = 4,
    SCTMove = 5,
    SCTScout = 6,
    SCTTakeCover = 7,
    SCTUnknown = 8,
};

class IAIScriptCommand : public IAIScriptStatement {
public:
    int getStatementType() const override { return 0; }
    virtual ScriptCommandType getType() const = 0;
};

}  // namespace vosk::qv::ai
