#pragma once
// At most one warning a second from one body: a body whose state goes wrong would otherwise write
// the same line at every step, thirty lines a second for as long as the level runs.
#include "Engine/Core/LineLimit.h"

namespace vosk::zarn::world {

class WarningPace {
public:
    // True when a warning may be written now; the first always may.
    bool allow();
    // The next warning may be written at once.
    void reset() { mLimit = LineLimit(1.0); }

private:
    LineLimit mLimit{1.0};
};

}  // namespace vosk::zarn::world
