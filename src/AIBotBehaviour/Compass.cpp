/*
 * Sorts horizontal directions into eight quadrants and turns a quadrant back into a direction to
 * look along. Sorting is done by dot products with unit vectors, read either by sign (one quadrant
 * from each overlapping group of four) or against a cosine limit. The way back crosses an up axis
 * with a table vector. The centre, base and sensing tables share one index, so their rows must
 * stay in the same order.
 */
#include "AIBotBehaviour/Compass.h"

#include <algorithm>
#include <cmath>

#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai::compass {

namespace {

// Half the square root of 2, so the diagonal vectors have length 1 and their dot products with a
// unit vector are cosines.
constexpr float kDiagonal = 0.70710677f;
// The cosine of 25 degrees.
constexpr float kQuadMatch = 0.9063078f;

const zarn::Vec3 kNorth(0.0f, 0.0f, 1.0f);
const zarn::Vec3 kEast(1.0f, 0.0f, 0.0f);
const zarn::Vec3 kNorthEast(kDiagonal, 0.0f, kDiagonal);
const zarn::Vec3 kSouthEast(kDiagonal, 0.0f, -kDiagonal);

// The centres of the quadrants.
const zarn::Vec3 kCentres[8] = {
    {0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, -1.0f},
    {1.0f, 0.0f, 0.0f},
    {-1.0f, 0.0f, 0.0f},
    {kDiagonal, 0.0f, kDiagonal},
    {-kDiagonal, 0.0f, -kDiagonal},
    {kDiagonal, 0.0f, -kDiagonal},
    {-kDiagonal, 0.0f, kDiagonal},
};
// What the up axis turns into each quadrant's centre: up x base.
const zarn::Vec3 kBases[8] = {
    {-1.0f, 0.0f, 0.0f},
    {1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, -1.0f},
    {-kDiagonal, 0.0f, kDiagonal},
    {kDiagonal, 0.0f, -kDiagonal},
    {kDiagonal, 0.0f, kDiagonal},
    {-kDiagonal, 0.0f, -kDiagonal},
};
// The table is its own inverse (1 gives 2 and 2 gives 1, 5 gives 6 and 6 gives 5), so it also maps
// a sensing quadrant back.
constexpr unsigned int kSensing[8] = {0, 2, 1, 3, 4, 6, 5, 7};

zarn::Vec3 upOf(Information* record) {
    if (record == nullptr) return zarn::Vec3(0.0f, 1.0f, 0.0f);
    const zarn::Mat4& m = record->getTransformation();
    return zarn::Vec3(m[4], m[5], m[6]);
}

}  // namespace

// The signs against two perpendicular axes pick one quadrant of each group. An offset of (1, 0, 3)
// is positive along north-east and negative along south-east, so first is 0; it is positive along
// north and east, so second is 4. A zero offset passes each >= test and gives 2 and 4.
void computeQuadrants(int& first, int& second, const zarn::Vec3& from, const zarn::Vec3& to) {
    const zarn::Vec3 d = to - from;
    if (d.dot(kNorthEast) >= 0.0f)
        first = d.dot(kSouthEast) < 0.0f ? 0 : 2;
    else
        first = d.dot(kSouthEast) < 0.0f ? 3 : 1;
    if (d.dot(kNorth) >= 0.0f)
        second = d.dot(kEast) >= 0.0f ? 4 : 7;
    else
        second = d.dot(kEast) >= 0.0f ? 6 : 5;
}

int closestQuadFromDirection(zarn::Vec3 v, bool normaliseFirst) {
    v.y = 0.0f;
    if (normaliseFirst) {
        const float lengthSqr = v.x * v.x + v.z * v.z;
        if (lengthSqr < zarn::kUnitLengthEpsilon && std::fabs(lengthSqr - 1.0f) > zarn::kUnitLengthEpsilon) return 0;
        v = zarn::normalisedByEngineRule(v);
    }
    // Centres are 45 degrees apart, so neighbouring 25 degree windows overlap by 5 degrees and the
    // lower index wins: 23 degrees east of north gives 0, although north-east is only 22 degrees
    // away. The limit is a cosine for unit vectors only; a unit direction pitched by more than 25
    // degrees loses too much length with its y and matches nothing unless normalised first.
    for (int q = 0; q < 8; ++q)
        if (v.dot(kCentres[q]) >= kQuadMatch) return q;
    zarn::streamWarning() << "Found no matching quad for direction " << v.x << "/" << v.y << "/" << v.z;
    return -1;
}

// A positive angle turns x towards z: (1, 0, 0) turned by a quarter circle becomes (0, 0, 1), east
// to north.
zarn::Vec3 rotateVec3in2d(const zarn::Vec3& v, float angle) {
    const float a = std::clamp(angle, -1000.0f, 1000.0f);
    const float c = std::cos(a), s = std::sin(a);
    return zarn::Vec3(v.x * c - v.z * s, 0.0f, v.x * s + v.z * c);
}

zarn::Vec3 getQuadRecommendedLookDirection(Information* record, int quadrant) {
    if (quadrant < 0 || quadrant > 7) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    // With the up axis (0, 1, 0), quadrant 0 crosses it with (-1, 0, 0) and gives (0, 0, 1),
    // north. The result is perpendicular to the up axis, so a tilted record can give it a y part.
    return zarn::crossProduct(upOf(record), kBases[quadrant]);
}

zarn::Vec3 getQuadRecommendedLookDirection(Information* record, int quadrant, float angle) {
    if (quadrant < 0 || quadrant > 7) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return zarn::crossProduct(upOf(record), rotateVec3in2d(kBases[quadrant], angle));
}

// An invalid quadrant gives 8, one past the last valid index, so a caller must test for it before
// indexing with the result.
unsigned int sensingQuadrant(int quadrant) { return quadrant >= 0 && quadrant < 8 ? kSensing[quadrant] : 8u; }

}  // namespace vosk::qv::ai::compass
