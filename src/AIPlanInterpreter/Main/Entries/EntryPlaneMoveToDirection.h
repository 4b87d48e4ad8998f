#pragma once
// An aircraft's move along an arrival line: two turning circles of radius 80 on the ground plane,
// one beside the aircraft and one on which the line starts, give the wanted direction. The aircraft
// circles until the line-up point lies within 10.5 degrees of its turn (status 1 from then on, while
// the circles stay apart; 2 while they coincide), then flies for the point where the second circle
// faces the first. Its own flight law drives yaw, pitch and roll with the angular regulator: too low
// (a deficit above a tenth of the clearance) it climbs at 25 degrees and rolls level; else it turns
// finely, moderately or hard by the turn error. It ends only by its break condition.
#include "AIPlanInterpreter/BAPEntry.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class EntryPlaneMoveToDirection final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToDirection; }

    // The wanted direction (unit), the turn error and the new status from the aircraft's position
    // and forward, the first point, the arrival direction, the target height and the status.
    struct LineUp {
        zarn::Vec3 wanted{0.0f, 0.0f, 0.0f};
        float turnError = 0.0f;
        int status = 0;
    };
    static LineUp lineUp(const zarn::Pos3& position, const zarn::Vec3& forward, const zarn::Pos3& first,
                         const zarn::Vec3& arrive, float height, int status);
    // The yaw, pitch and roll errors from the aircraft's frame (right, up, forward), the wanted
    // direction, the turn error, the deficit and the clearance.
    struct Errors {
        float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    };
    static Errors attitudeErrors(const zarn::Vec3& right, const zarn::Vec3& up, const zarn::Vec3& forward,
                                 const zarn::Vec3& wanted, float turnError, float deficit, float clearance);
};

}  // namespace vosk::qv::ai
