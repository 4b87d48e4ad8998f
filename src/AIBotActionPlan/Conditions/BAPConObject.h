#pragma once
// The conditions on one object as the bot's side knows it. The object is named by its information
// handle, resolved at every evaluation, so an object that is forgotten or replaced while the plan
// runs is noticed at once.
#include <cstdint>

#include "AIBotActionPlan/BAPCondition.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Information;

// The record's position; with `estimate` where its mobile plug-in expects the object to be (its
// plain position without one).
zarn::Vec3 knownPosition(Information* information, bool estimate);

class BAPConObject : public BAPCondition {
public:
    explicit BAPConObject(unsigned int handle) : mHandle(handle) {}
    unsigned int getHandle() const { return mHandle; }

protected:
    // The object's record, null when the handle no longer resolves.
    Information* resolve() const;
    // The record of what the bot controls now (vehicle or soldier), null for none.
    static Information* equipmentOf(Bot* bot);
    // The same, reported as "equipment" / "Bot has no equipment" from `path` when missing.
    static Information* requireEquipment(Bot* bot, const char* path);
    static zarn::Vec3 positionOf(Information* information, bool estimate) {
        return knownPosition(information, estimate);
    }
    // Reports, unless `proper`, the handle followed by `complaint` under the expression.
    void assertHandle(const char* path, int line, const char* expression, bool proper, const char* complaint) const;

    unsigned int mHandle;
};

// Whether minimum² <= |a - b|² <= maximum² (flat: over x and z only); false for a distance that is
// not a number.
bool withinSquared(const zarn::Vec3& a, const zarn::Vec3& b, bool flat, float minimumSquared, float maximumSquared);

// v normalised: a vector whose squared length is 1 within 2^-23 is kept, one whose squared length
// is below `zeroBelow` (2^-46 unless given) becomes zero.
zarn::Vec3 normaliseForCondition(const zarn::Vec3& v, float zeroBelow = 1.4210855e-14f);

}  // namespace vosk::qv::ai
