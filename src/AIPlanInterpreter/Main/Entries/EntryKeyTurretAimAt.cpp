/*
 * Turns a turret onto its firing direction through its two aim inputs. Each step measures how far
 * the direction is off the weapon's up and right axes, and updateAngle makes new input values from
 * these angles, their change since the last step and the present inputs. The angles are kept in
 * the statement, so each step builds on the one before.
 */
#include "AIPlanInterpreter/Main/Entries/EntryKeyTurretAimAt.h"

#include <algorithm>
#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAAimAt.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/AimVector.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/GroundDriving.h"
#include "AIPlanInterpreter/Main/TurretEntryOpening.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kKeyAimPath = "AIPlanInterpreter/EntryKeyTurretAimAt";

// The angle between an axis and the direction, less a right angle: 0 when they are square.
float offSquare(const zarn::Vec3& axis, const zarn::Vec3& direction) {
    // Lies between minus and plus half pi, and is negative when the direction leans towards the
    // axis. The clamp matters because rounding can push the dot product of two unit vectors just
    // past 1, where acos gives no number.
    return std::acos(std::clamp(axis.dot(direction), -1.0f, 1.0f)) - kHalfPiFloat;
}

}  // namespace

bool EntryKeyTurretAimAt::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    constexpr float kPi = 3.1415927f;
    checkpointPassed(kKeyAimPath, __LINE__);
    auto* aim = cachedCast<BAPAAimAt>(statement);
    if (aim == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    zarn::streamDebug() << "Aim at object.";
    Information* vehicle = nullptr;
    if (turretEntryEnds({kKeyAimPath, "Condition true."}, bot, aim->getBreakCondition(), success, finished, vehicle)) {
        // The next step with this statement then measures its roll change from pi instead of from
        // an angle left over from an earlier aim.
        aim->setLastRollAngle(kPi);
        return true;
    }
    zarn::Vec3 direction(0.0f, 0.0f, 0.0f);
    const Weapon* weapon = nullptr;
    const AIObjectControlInfo* controls =
        controlValuesOf(static_cast<IPIControlInfo*>(vehicle->getPlugIn(IPTControlInfo)));
    zarn::io::PlayerInput* input = bot->getPlayerInput();
    // The firing direction is solved last, and only its success allows the weapon to be used
    // below.
    if (controls == nullptr || input == nullptr || !turretFiringDirection(*aim, bot, vehicle, direction, weapon)) {
        success = false;
        finished = true;
        zarn::streamDebug() << "Cannot aim!";
        aim->setLastRollAngle(kPi);
        return true;
    }
    const zarn::Mat4 transform = weapon->getAbsoluteTransformation();
    const float pitch = offSquare(zarn::rigidAxis(transform, 1), direction);
    float roll = offSquare(zarn::rigidAxis(transform, 0), direction);
    // The right axis alone cannot tell front from back, so a negative dot with the forward axis
    // widens the range to a full turn. A target behind with a roll of 0.5 becomes about 2.64, and
    // one with -0.5 becomes about -2.64, which keeps the side to turn to.
    if (zarn::rigidAxis(transform, 2).dot(direction) < 0.0f) roll = (roll < 0.0f ? -kPi : kPi) - roll;

    const int verticalInput = controls->getAimVerticalControl();
    const int horizontalInput = controls->getAimHorizontalControl();
    float vertical = input->value(verticalInput);
    float horizontal = input->value(horizontalInput);
    // The present input value goes in and the regulated one comes out in the same variable, which
    // is then written back.
    updateAngle(pitch, pitch - aim->getLastPitchAngle(), vertical, controls->getPitchSensitivity(),
                controls->getPitchLookAhead(), controls->getPitchScale());
    updateAngle(roll, roll - aim->getLastRollAngle(), horizontal, controls->getRollSensitivity(),
                controls->getRollLookAhead(), controls->getRollScale());
    writeBotInput(*input, verticalInput, vertical);
    writeBotInput(*input, horizontalInput, horizontal);
    // The angles are stored only after both regulators have run; storing them earlier would make
    // every change come out as zero.
    aim->setLastRollAngle(roll);
    aim->setLastPitchAngle(pitch);
    success = true;
    return true;
}

}  // namespace vosk::qv::ai
