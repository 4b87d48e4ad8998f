#pragma once
// The base of every action: a statement that drives controls.
#include <cstdint>

#include "AIBotActionPlan/BAPStatement.h"

namespace vosk::qv::ai {

class BAPAction : public BAPStatement {
public:
    using BAPStatement::BAPStatement;

    // Whether this statement meets the fault (one bit of a caller's kinds) for the first time: an
    // entry that meets the same fault on every step reports it once per statement, not once per step.
    bool firstReportOf(unsigned fault) {
        const bool first = (mReported & fault) == 0;
        mReported = static_cast<uint8_t>(mReported | fault);
        return first;
    }

private:
    uint8_t mReported = 0;
};

}  // namespace vosk::qv::ai
