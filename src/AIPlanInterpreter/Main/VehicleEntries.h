#pragma once
// What the vehicle move entries share: the knowledge of the bot's vehicle, switching its physics
// on before it is driven, and the way from the statement's next path point to a unit direction.
#include "AIBotActionPlan/BAPCondition.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObjectPlugIn;
class BotScript;
class BAPAMoveTo;
class Bot;
class Information;

// How a vehicle move begins: the statement is no move for a bot with an input (failed, with the
// result false), its break condition holds (done with success), or the move goes on (not finished).
enum class MoveStart { Refused, Done, Go };
bool botCanBeDriven(const Bot* bot);
template <class Statement>
MoveStart startVehicleMove(Statement* move, Bot* bot, bool& success, bool& finished) {
    if (move == nullptr || !botCanBeDriven(bot)) {
        success = false;
        finished = true;
        return MoveStart::Refused;
    }
    if (BAPCondition* stop = move->getBreakCondition(); stop != nullptr && stop->evaluate(bot)) {
        success = true;
        finished = true;
        return MoveStart::Done;
    }
    finished = false;
    return MoveStart::Go;
}
// Whether the vehicle stands on its point: within the statement's arrival distance, or exactly on
// it, where no direction leads on.
bool arrivedAt(BAPAMoveTo& move, float distance);

// A reset-controls statement for a vehicle: its one input (one beyond the record is reported by
// the guarded write and nothing is written), or its groups of the vehicle's controls; done at once.
// The result false (failed) for a statement that is no reset or a bot without an input.
bool resetVehicleControls(BotScript* statement, Bot* bot, bool& success, bool& finished);

// The record of what the bot controls now; null when it has none or it does not resolve.
Information* vehicleInformationOf(const Bot* bot);
// The record of a handle; null when it does not resolve.
Information* resolvedInformation(unsigned int handle);
// The physical part of the vehicle's AI object, or null.
AIObjectPlugIn* physicalObjectOf(Information& info);
// Switches the vehicle's physics on for its side when they are off.
void enableVehiclePhysics(Information& info, AIObjectPlugIn& physical);

// What the tracked vehicles' entries do after the break condition: the vehicle's record (null, the
// move failed and finished, without one); a vehicle object without the physical capability is
// reported under the entry's path, and the physics are switched on when they are off.
Information* prepareTrackedVehicle(Bot* bot, const char* path, int line, bool& success, bool& finished);
// The plug-in flags of a record: bit 0 physical, bit 2 mobile, bit 5 control information. Whether
// the record has every part of the mask.
inline constexpr unsigned kPlugInPhysical = 1u << 0, kPlugInMobile = 1u << 2, kPlugInControlInfo = 1u << 5;
bool hasPlugInFlags(const Information& info, unsigned mask);
// Whether the record has the parts driving needs: physical, mobile and control information.
bool hasDriveParts(Information& info);
// The middle, relative to `from`, of the two corners of the box (cornerA, cornerB) with the
// smallest keys: a corner's squared distance from `from` when it lies on the side facing
// `towards`, else -1 (the earlier corner wins a tie).
void centreOfFacingSide(const zarn::Pos2& from, const zarn::Pos2& cornerA, const zarn::Pos2& cornerB,
                        const zarn::Pos2& towards, zarn::Vec2& out);

// The point step of the vehicle moves: false when the caller is done for this step (the statement
// has no point: failed and finished, "Step out!" printed when `stepOut`; or the vehicle is on its
// point: the drive released, finished at the path's end when `endsOnArrival`, else running); true
// with the unit direction to drive along.
bool followPoint(BAPAMoveTo& move, Bot* bot, Information& info, bool stepOut, bool endsOnArrival, bool& success,
                 bool& finished, zarn::Vec2& direction);

// The statement's next point ahead of the vehicle: `update` moves it on, then the direction and
// distance from the vehicle's position (x, z). False when the statement has no point to go to.
bool nextPointFrom(BAPAMoveTo& move, Bot* bot, Information& info, bool& success, zarn::Vec2& direction,
                   float& distance);

}  // namespace vosk::qv::ai
