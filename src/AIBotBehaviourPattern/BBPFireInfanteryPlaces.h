#pragma once
// Where a soldier fires from: the pose from which he sees his aim point, the portal of a cover
// object to attack through, the firing position and the look-at point in front of or behind that
// portal, and the firing position of a thrown weapon. Only the soldier's fire decisions use them.
//
// The shooter is the information of what the bot controls (its soldier). Portals are read from
// the cover plug-in and mapped into the world by the cover sector's transformation: centres as
// points, normals as directions. The soldier's path-finding map is the vehicle number of his
// mobile plug-in.
#include "AIBot/Bot.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Weapon;
class Information;
class IPICover;
class IPIMobile;

namespace fire_infantery {

// The highest of the poses lying, crouching, standing (tried in that order) whose camera point
// sees the aim point past the shooter and the target; with `skipCheck` lying at once. found is
// false, and the pose untouched, for a shooter that is no soldier or when every line is blocked.
void getFiringPose(bool& found, SoldierPose& pose, Information* shooter, Information* target, zarn::Vec3 aimPoint,
                   bool skipCheck);

// The portal of the cover to attack through, or -1. With a shooter sector: 0 without a cover
// sector, -1 with one. Without either: -1. Otherwise the portal with the lowest score, 0.3 times
// the way from the shooter to the point in front of it at the middle of the weapon's range, plus
// the way from the point 5 behind it to the target, plus its two extents; the lower index on a
// tie, -1 for a cover without portals. The shooter cover is not used.
int getAttackPortal(Information* shooter, Weapon* weapon, Information* shooterSector, IPICover* shooterCover,
                    Information* target, Information* coverSector, IPICover* cover);

// A random valid point on the ground in front of the portal between the weapon's minimum and
// maximum range, at the portal's height, and the horizontal direction from there to the portal.
// False, touching nothing, when the path finding places no point there, or for a portal that
// the cover does not have. The shooter and the target are not used.
bool getPortalFiringPosition(zarn::Vec3& position, zarn::Vec3& direction, Information* shooter, IPIMobile* mobile,
                             Weapon* weapon, Information* target, Information* coverSector, IPICover* cover,
                             int portal);

// The first valid point on the ground up to 100 behind the portal (inside the cover), at height
// 0; the portal's centre on the ground when there is none. False, touching nothing, only for a
// portal that the cover does not have. The shooter, the weapon and the target are not used.
bool getPortalLookAtPosition(zarn::Vec3& point, Information* shooter, IPIMobile* mobile, Information* coverSector,
                             IPICover* cover, Weapon* weapon, Information* target, int portal);

// For a thrown weapon aimed 10 short of the point: when that leaves the aim point outside the
// weapon's range from the shooter, a valid position on the line through the shooter 3 beyond the
// range (backwards when too close, forwards when too far), at height 0, and true. False, with
// the position untouched, when the shooter need not move; a point at the shooter's own position
// gives false with the aim point at the point.
bool getIndirectWeaponCloseToFiringPositions(zarn::Vec3& position, zarn::Vec3& aimPoint, Information* shooter,
                                             IPIMobile* mobile, Weapon* weapon, Information* target,
                                             const zarn::Vec3& point);

// The world centre of a portal of the cover; false, touching nothing, for a portal the cover does
// not have.
bool getPortalWorldCentre(zarn::Vec3& centre, Information* coverSector, IPICover* cover, int portal);

// Never: no aiming failure is told to the fire behaviour.
bool detectAimingFailure(Bot* bot);

}  // namespace fire_infantery

}  // namespace vosk::qv::ai
