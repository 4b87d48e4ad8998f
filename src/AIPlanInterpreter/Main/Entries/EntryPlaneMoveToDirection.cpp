/*
 * Brings an aircraft to a point on a given heading. lineUp reduces the approach to a wanted
 * direction and a turn error by comparing two circles, attitudeErrors turns these into yaw, pitch
 * and roll errors, and execute feeds them through updateAngle into the player input. The statement
 * holds the line-up status and the last direction between calls, so the phase and the measured
 * turn rates carry over.
 */
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToDirection.h"

#include <algorithm>
#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dDirection.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/FlightMath.h"
#include "AIPlanInterpreter/Main/PlaneFlight.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

using namespace flight;

namespace {

// One radius serves both the circle beside the aircraft and the one beside the point.
constexpr float kCircleRadius = 80.0f;
// 80 x 0.075 with 0.075 in single precision, kept in double precision (in single precision it would
// round to 6 itself): closer than this the two circles count as one, 6 apart included.
constexpr double kCirclesCoincide = 80.0 * static_cast<double>(0.075f);
constexpr float kLineUpAngle = 0.18325958f;   // 10.5 degrees
constexpr float kFineTurn = 0.08726646f;      // 5 degrees
constexpr float kModerateTurn = 0.21816616f;  // 12.5 degrees
constexpr float kClimbAngle = 0.43633232f;    // 25 degrees

// The right-hand normal (y, -x) of a ground-plane vector, made unit.
zarn::Vec2 rightNormal(float x, float z) { return normalised2d(zarn::Vec2(z, -x)); }

}  // namespace

// Both circles lie to the right of their headings, c1 for the aircraft and c2 for the arrival. The
// status chooses the phase: 1 heads for the second circle and holds until the circles coincide, 2
// records that they did, and other values pass through unchanged while the aircraft circles.
EntryPlaneMoveToDirection::LineUp EntryPlaneMoveToDirection::lineUp(const zarn::Pos3& position,
                                                                    const zarn::Vec3& forward, const zarn::Pos3& first,
                                                                    const zarn::Vec3& arrive, float height,
                                                                    int status) {
    LineUp out;
    out.status = status;
    const zarn::Vec2 nF = rightNormal(forward.x, forward.z), nD = rightNormal(arrive.x, arrive.z);
    const zarn::Vec2 c1(position.x + kCircleRadius * nF.x, position.z + kCircleRadius * nF.y);
    const zarn::Vec2 c2(first.x + kCircleRadius * nD.x, first.z + kCircleRadius * nD.y);
    const zarn::Vec2 c(c2.x - c1.x, c2.y - c1.y);
    const float e = std::sqrt(c.x * c.x + c.y * c.y);
    // While circling, the height is taken over the aircraft's distance from the origin (at least 1).
    const float from = std::max(length(zarn::Vec3(position)), 1.0f);
    const zarn::Vec3 circling(nF.x, (height - position.y) / from, nF.y);
    if (static_cast<double>(e) < kCirclesCoincide) {
        out.wanted = circling;
        out.turnError = 0.0f;
        out.status = 2;
    } else {
        // The distance e cannot be 0 here, since centres that close took the branch above.
        const zarn::Vec2 cu(c.x / e, c.y / e);
        const float delta = arcCos(cu.x * nF.x + cu.y * nF.y);
        if (status == 1 || delta < kLineUpAngle) {
            // The aim is the point of the second circle on the side facing the first centre, at
            // the wanted height.
            const zarn::Vec2 q(c2.x - kCircleRadius * cu.x, c2.y - kCircleRadius * cu.y);
            zarn::Vec3 w(q.x - position.x, height - position.y, q.y - position.z);
            const zarn::Vec2 ground = normalised2d(zarn::Vec2(w.x, w.z));
            // Measured against the right normal: straight ahead gives 0, directly right minus half
            // pi and directly left plus half pi.
            out.turnError = arcCos(nF.x * ground.x + nF.y * ground.y) - kHalfPi;
            out.wanted = normalised(w);
            out.status = 1;
        } else {
            out.wanted = circling;
            // Large enough to select the hard-turn branch of attitudeErrors, which does not look
            // at the sign.
            out.turnError = kHalfPi;
        }
    }
    // Needed for the circling vector, a unit ground direction with a height part added.
    out.wanted = normalised(out.wanted);
    return out;
}

EntryPlaneMoveToDirection::Errors EntryPlaneMoveToDirection::attitudeErrors(const zarn::Vec3& right,
                                                                            const zarn::Vec3& up,
                                                                            const zarn::Vec3& forward,
                                                                            const zarn::Vec3& wanted, float turnError,
                                                                            float deficit, float clearance) {
    Errors out;
    const float bank = arcSin(right.y), nose = arcSin(forward.y);
    // Pulls the nose towards 25 degrees: level flight gives about -0.436, and a nose above 25
    // degrees flips the sign. The 1.0001 keeps the divisor above 0 when the right wing points
    // straight up.
    const float climbLaw = -(kClimbAngle - nose) / (1.0001f - std::sin(bank));
    const float a = turnError;
    // Height comes before heading. With a clearance of 100 and an altitude of 85 the deficit of 15
    // exceeds 10, so the turn is dropped, the wings are levelled and the nose comes up.
    if (deficit > 0.1f * clearance) {
        out.yaw = 0.0f;
        out.pitch = climbLaw;
        out.roll = bank;
    } else if (std::fabs(a) < kFineTurn) {
        const float delta = std::atan2(wanted.y, std::fabs(wanted.z)) - std::atan2(forward.y, std::fabs(forward.z));
        // The climb is capped: wings level and nose at 10 degrees, at most 15 degrees are asked
        // for even if the direction needs 20. Bank raises the cap.
        out.pitch = -std::min((kClimbAngle - nose) + (1.0f - std::cos(std::fabs(bank))) * 1.2f * kHalfPi, delta);
        // Squaring with the sign kept softens small errors, so a bank of 0.1 asks for only 0.01.
        out.roll = signOf(bank) * bank * bank;
        out.yaw = signOf(a) * a * a;
    } else if (std::fabs(a) < kModerateTurn) {
        // Nose-up errors are negative, so the larger value is the gentler climb: a direction 30
        // degrees above the nose in level flight is held to about 25.
        out.pitch = std::max(arcCos(dot(wanted, up)) - kHalfPi, climbLaw);
        out.roll = 0.9f * bank - 0.1f * (arcCos(dot(wanted, right)) - kHalfPi);
        out.yaw = a;
    } else {
        // A wanted direction in the aircraft's forward-right plane would divide by 0.
        out.yaw = 0.0f;
        // A sharp turn is flown by banking and pulling hard, so yaw is left out and pitch gets a
        // fixed quarter-turn error.
        out.pitch = -kHalfPi;
        out.roll = 0.9f * std::atan(dot(wanted, right)) / std::max(std::fabs(dot(wanted, up)), 0.001f) + 0.1f * bank;
    }
    return out;
}

bool EntryPlaneMoveToDirection::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryPlaneMoveToDirection", __LINE__);
    // The first step fixes the point and the heading before anything reads them.
    if (auto* fresh = dynamic_cast<BAPAMoveTo3dDirection*>(statement)) fresh->setUp(bot);
    auto* move = startFlight<BAPAMoveTo3dDirection>(statement, bot, success, finished);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    // Sets the outcome again, because startFlight can succeed while the bot has no player input.
    if (move == nullptr || input == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    // The present inputs are the starting values that updateAngle adjusts in place before they are
    // written back.
    float yaw = input->value(zarn::io::PIYaw), pitch = input->value(zarn::io::PIPitch),
          roll = input->value(zarn::io::PIRoll);
    Information* info = flyingRecord(bot, true, success, finished);
    if (info == nullptr) return true;
    IPIMobile* mobile = planeMobile(*info);
    const zarn::Mat4 m = info->getTransformation();
    const zarn::Vec3 r = row(m, 0), u = row(m, 1), f = row(m, 2);
    const zarn::Pos3 p = info->getPosition();
    const float clearance = move->getMinAltitude();
    const float altitude = planeHeightAhead(*info, *mobile);
    move->setSmallestAltitude(altitude);
    const float deficit = clearance - altitude;
    const zarn::Pos3 first = *move->getFirstPoint();
    // The height flown is the point's or the lowest that keeps the clearance, whichever is
    // greater. At y 120 with altitude 30 and clearance 50 the deficit is 20, so a point at 100 is
    // approached at 140.
    const float height = std::max(first.y, p.y + deficit);
    const LineUp line = lineUp(p, f, first, move->getArriveDir(), height, move->getStatus());
    // Kept in the statement so that the next call stays in the phase chosen now.
    move->setStatus(line.status);
    const Errors errors = attitudeErrors(r, u, f, line.wanted, line.turnError, deficit, clearance);
    const zarn::Vec3& last = move->getLastDof();
    // The second argument is the turn made since the last step, read from the old direction
    // against the present axes; it is 0 if the direction has not changed.
    updateAngle(errors.yaw, arcCos(dot(r, last)) - kHalfPi, yaw, 1.0f, 1.0f, 1.5f);
    updateAngle(errors.pitch, arcCos(dot(u, last)) - kHalfPi, pitch, -1.0f, 1.0f, 1.5f);
    // The roll's change over the last step is not measured: 0.
    updateAngle(errors.roll, 0.0f, roll, -0.5f, 1.0f, 1.5f);
    writeBotInput(*input, zarn::io::PIYaw, yaw);
    writeBotInput(*input, zarn::io::PIPitch, pitch);
    writeBotInput(*input, zarn::io::PIRoll, roll);
    writeBotInput(*input, zarn::io::PIThrottle, 1.0f);
    // Success means the controls were written, not that the point was reached; arrival is not
    // tested here.
    success = true;
    // Must follow the updateAngle calls, which still need the previous direction.
    storeFlightMemory(*move, *info, false);
    return true;
}

}  // namespace vosk::qv::ai
