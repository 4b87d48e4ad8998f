#pragma once
// An aircraft's aim: the aircraft turns to point its fixed weapon along the firing direction, which
// the plane control's aiming law flies. At an air target (or a point) the solution leads it with the
// aircraft's own velocity taken off; at a ground target the shot's speed is the weapon's plus the
// aircraft's, the throttle is halved and a lobbing weapon's aim is flattened to the horizontal.
// Without a solution the line to the target serves, and closer than 1 the level facing. The aim
// angles of the weapon against the solution stay in the statement (pi without one). It ends only by
// its break condition, and fails without the aircraft's record, armament, active weapon or mobile
// plug-in.
#include "AIPlanInterpreter/BAPEntry.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Weapon;
class BAPAAimAt3d;
class Information;
class IPIMobile;

class EntryPlaneAimAt final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTAimAt; }

    // The direction to fly: `found` false when there is neither a solution nor a line to the
    // target. `solution` is what the aim solve returned this step (`solved`).
    struct Aim {
        bool found = true;
        zarn::Vec3 direction{0.0f, 0.0f, 0.0f};
        float distance = 1.0f;
        float throttle = 1.0f;
        bool solved = false;
        zarn::Vec3 solution{0.0f, 0.0f, 0.0f};
    };
    static Aim firingDirection(BAPAAimAt3d& aim, Bot* bot, Information& vehicle, const Weapon& weapon,
                               const IPIMobile& mobile);
    // The weapon's pitch and roll against the aim vector g (rows of its transformation); a roll
    // with g behind the weapon is mirrored to the far side.
    static void aimAngles(const zarn::Mat4& weapon, const zarn::Vec3& g, float& pitch, float& roll);
};

}  // namespace vosk::qv::ai
