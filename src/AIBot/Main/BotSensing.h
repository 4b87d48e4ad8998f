#pragma once
// What a bot's eyes are made of: the view cone of each distance band, the horizontal sectors
// whose watch the bot keeps, and the centre of a soldier's body that sightings are kept against.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObject;

namespace sensing {

// One entry of the sensing-angle table: the view cone's opening in radians and the cosine of the
// turn (against the forward axis of the sweep before) beyond which a new sweep starts again with
// the near band; each threshold is the cosine of half its opening.
struct SensingAngle {
    float fieldOfView;
    float turnThreshold;
};

// By obstructed view (0 clear, 1 obstructed) and distance band (0 near, 1 middle, 2 far): the
// far bands are searched in narrower cones, and a bot whose vehicle hinders its view (a tank's
// driver) sees less of each.
inline constexpr SensingAngle kSensingAngles[2][3] = {
    {{2.0944f, 0.5f}, {1.5708f, 0.70710677f}, {1.0472f, 0.8660254f}},
    {{1.5708f, 0.70710677f}, {1.0472f, 0.8660254f}, {0.7854f, 0.9238795f}},
};

// The bands as shares of the view distance; the near band starts at 0.01 units.
inline constexpr float kBandNear[3] = {0.0f, 0.5f, 0.75f};
inline constexpr float kBandFar[3] = {0.5f, 0.75f, 1.0f};
inline constexpr float kNearestDistance = 0.01f;

inline constexpr unsigned int kQuadrants = 8;

// Places a direction's horizontal part in one sector of each set of four: the axis sectors 0 to
// 3 (centred on north, east, south, west) and the diagonal sectors 4 to 7 (north-east, south-east,
// south-west, north-west), each with the cosine of the angle to the sector's first edge. False for
// a direction without a horizontal part.
bool computeQuadrants(int& axisSector, int& diagonalSector, float& axisWeight, float& diagonalWeight,
                      const zarn::Vec3& direction);

// The centre of a soldier's body by its pose: lying, 0.7 below its origin, else at it. `local`
// becomes that offset (unchanged, with an error line, for an unknown pose) and `world` the
// soldier's position plus it.
void soldierHack_getSoldierCentre(zarn::Pos3& world, zarn::Vec3& local, AIObject* soldier);

}  // namespace sensing
}  // namespace vosk::qv::ai
