/*
 * Moves the state of control points and firearms through small records, each with a mask of
 * changed fields. When sending, sample starts from the previous record, refreshes it from the
 * object and marks the fields that differ, and writeFields puts out just the marked ones. When
 * receiving, readFields takes the same fields in the same order and apply hands them to the
 * object. The firearm's bounds are never sent: both ends work them out from the template, so their
 * templates must agree.
 */
#include "engine/world-networkable/ControlPointNetworkable.h"

#include <algorithm>
#include <cstdint>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/FireArms.h"
#include "engine/world-networkable/NetworkableFields.h"

namespace vosk::zarn::world {

namespace {

// The ranged bound of a count or size of the template, +1 so that -1 travels (compared unsigned).
uint32_t shiftedBound(int value) { return static_cast<uint32_t>(int64_t(value) + 1); }

}  // namespace

// ---- Control points ---------------------------------------------------------------------------

ControlPoint* ControlPointNetworkable::controlPoint() const { return mControlPoint(mObject); }

// Without a control point the record keeps what it held. sample depends on this: its copy then
// equals the previous record and no bit is set.
void ControlPointNetworkable::fillFirstRecord(UPDATE& record) const {
    if (const ControlPoint* cp = controlPoint()) {
        record.team = cp->getTeam();
        record.enabled = cp->getEnabled();
    }
}

// Sampled whatever the point's flags.
void ControlPointNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const {
    record = previous;
    fillFirstRecord(record);
    // Bits are added to the mask, so those the caller had already set stay.
    if (record.team != previous.team) mask |= SMTeam;
    if (record.enabled != previous.enabled) mask |= SMEnabled;
}

void ControlPointNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    if (mask & SMTeam) {
        const bool negative = record.team < 0;
        // Negating as unsigned is defined even for the lowest 32-bit value, where a signed minus
        // would overflow.
        const uint32_t magnitude =
            negative ? 0u - static_cast<uint32_t>(record.team) : static_cast<uint32_t>(record.team);
        stream.writeUInt(negative ? 1u : 0u, 1);
        // Three bits hold 0 to 7, so teams -7 to 7 travel exactly: team -2 goes out as sign 1 and
        // magnitude 2.
        stream.writeUInt(magnitude & ((1u << kTeamMagnitudeBits) - 1u), kTeamMagnitudeBits);
    }
    if (mask & SMEnabled) stream.writeBool(record.enabled);
}

void ControlPointNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const {
    if (mask & SMTeam) {
        const bool negative = stream.readUInt(1) != 0;
        // At most 7, so the minus below cannot overflow.
        const int32_t magnitude = static_cast<int32_t>(stream.readUInt(kTeamMagnitudeBits));
        record.team = negative ? -magnitude : magnitude;
    }
    if (mask & SMEnabled) record.enabled = stream.readBool();
}

// The team through the point's own change (which its template may forbid); the flag directly,
// without what enabling or disabling a point does to its spawn group.
void ControlPointNetworkable::apply(const UPDATE& record, unsigned int mask, bool) {
    ControlPoint* cp = controlPoint();
    if (cp == nullptr) return;
    if (mask & SMTeam) cp->setTeam(static_cast<unsigned>(record.team));
    if (mask & SMEnabled) cp->setEnabled(record.enabled);
}

// ---- Firearms ---------------------------------------------------------------------------------

FireArms* FireArmsNetworkable::fireArms() const { return mFireArms(mObject); }

// The null test has to come first, because the flags are read through the same pointer.
bool FireArmsNetworkable::skipsSampling() const {
    return mObject == nullptr || (mObject->getFlags() & OFIsDisabled) != 0;
}

// Shared by the first record and by sampling. With no firearm or no template it leaves the record
// alone, so sampling finds no change.
void FireArmsNetworkable::read(UPDATE& record) const {
    FireArms* f = fireArms();
    const FireArmsTemplate* t = f != nullptr ? f->getFireArmsTemplate() : nullptr;
    if (t == nullptr) return;
    const std::vector<int>& mags = f->getMags();
    record.ammo = mags.empty() ? 0 : mags.front();
    // A template count of -1 is recorded as -1 instead of the list's size, so a list that grows or
    // shrinks does not mark the field then.
    record.magazines = t->getNumOfMag() == -1 ? -1 : static_cast<int32_t>(mags.size());
}

void FireArmsNetworkable::fillFirstRecord(UPDATE& record) const { read(record); }

void FireArmsNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const {
    record = previous;
    read(record);
    // Firing one round of 30 makes 29 differ from 30 and marks the ammo alone.
    if (record.ammo != previous.ammo) mask |= SMAmmo;
    if (record.magazines != previous.magazines) mask |= SMMagazines;
}

void FireArmsNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    FireArms* f = fireArms();
    const FireArmsTemplate* t = f != nullptr ? f->getFireArmsTemplate() : nullptr;
    const int magSize = t != nullptr ? t->getMagSize() : -1;
    const int numOfMag = t != nullptr ? t->getNumOfMag() : -1;
    // A magazine size of 30 gives the bound 31, which leaves room for -1 beside 0 to 30. A missing
    // template counts as size -1 and gives the bound 0.
    if (mask & SMAmmo) writeShiftedRanged(stream, record.ammo, shiftedBound(magSize));
    if (mask & SMMagazines) writeShiftedRanged(stream, record.magazines, shiftedBound(numOfMag));
}

// The mask is taken by reference so that a refused field can lose its bit, which keeps apply from
// acting on it.
void FireArmsNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask) const {
    FireArms* f = fireArms();
    const FireArmsTemplate* t = f != nullptr ? f->getFireArmsTemplate() : nullptr;
    const int magSize = t != nullptr ? t->getMagSize() : -1;
    const int numOfMag = t != nullptr ? t->getNumOfMag() : -1;
    if (mask & SMAmmo) {
        // Read into a local first, so a refused value never reaches the record.
        int32_t ammo = 0;
        if (readShiftedRanged(stream, shiftedBound(magSize), ammo))
            record.ammo = ammo;
        else
            mask &= ~uint32_t(SMAmmo);
    }
    if (mask & SMMagazines) {
        int32_t count = 0;
        const bool inBound = readShiftedRanged(stream, shiftedBound(numOfMag), count);
        // Unlimited magazines travel as -1; any other count below 0 would resize the list to a
        // huge size.
        if (inBound && (count >= 0 || numOfMag == -1)) {
            record.magazines = count;
        } else {
            // Reported here only when the count passed the bound but was negative.
            if (inBound) formatError("magazine count %d refused", count);
            mask &= ~uint32_t(SMMagazines);
        }
    }
}

void FireArmsNetworkable::apply(const UPDATE& record, unsigned int mask, bool) {
    FireArms* f = fireArms();
    const FireArmsTemplate* t = f != nullptr ? f->getFireArmsTemplate() : nullptr;
    if (t == nullptr || mask == 0) return;
    std::vector<int>& mags = f->getMags();
    // A firearm never makes more magazines than its maximum, whatever its template asks.
    const size_t count = size_t(std::min<int32_t>(record.magazines, FireArms::kMaxMagazines));
    // The magazines are resized before the ammo is set, so that a front entry exists. Going from
    // one magazine to three with size 30 adds two full ones and keeps the first; shrinking drops
    // entries from the back.
    if ((mask & SMMagazines) && t->getNumOfMag() != -1 && mags.size() != count) mags.resize(count, t->getMagSize());
    // The emptiness test guards front(), which is undefined on an empty vector.
    if ((mask & SMAmmo) && t->getMagSize() != -1 && record.magazines > 0 && !mags.empty()) mags.front() = record.ammo;
}

// The header declares these instantiations extern, so code including it needs these definitions to
// link.
template class NetworkableComponent<ControlPointNetworkable>;
template class NetworkableComponent<FireArmsNetworkable>;

}  // namespace vosk::zarn::world
