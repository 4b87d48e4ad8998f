#pragma once
// A turn statement for a tracked vehicle: the hull turns on the spot towards the statement's
// direction while it lies beyond the allowed deviation, and stands with its drive released within
// it; the statement ends only by its break condition.
#include "AIPlanInterpreter/BAPEntry.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class EntryTankTurnTo final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTTurn; }
    // The middle of the two corners of the box (cornerA, cornerB) nearest to `from` on the side
    // facing `towards`, relative to `from`: corners behind count first.
    void getCentreOfFacingSide(const zarn::Pos2& from, const zarn::Pos2& cornerA, const zarn::Pos2& cornerB,
                               const zarn::Pos2& towards, zarn::Vec2& out) const;
};

}  // namespace vosk::qv::ai
