/*
 * Seats a player's soldier in a vehicle and lets him go again, and writes a seat template's
 * settings as script lines. The template holds the flags and animation names; a seat looks them up
 * through seatTemplate when asked and keeps only its occupant. enter attaches the soldier as a
 * child and passes him the template's settings, and exit undoes the attachment.
 */
#include "WorldObjTemplQV/SeatObject.h"

#include "WorldObjTemplQV/QVSoldier.h"

#include <ostream>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const zarn::world::WorldObjectBlockReservation sSeatObjectBlock(sizeof(SeatObject));

namespace {

// The bits that tell a seated soldier how to show itself.
constexpr int kShownToSoldier =
    ISeatObjectTemplate::SeatShowHalfBodySoldier | ISeatObjectTemplate::SeatShowFullBodySoldier |
    ISeatObjectTemplate::SeatShowHeadOfSoldier | ISeatObjectTemplate::SeatShowStandingSoldier;
// The named bits, in the order the script form writes them.
constexpr ISeatObjectTemplate::SeatFlags kNamedFlags[] = {
    ISeatObjectTemplate::SeatShowHalfBodySoldier, ISeatObjectTemplate::SeatShowFullBodySoldier,
    ISeatObjectTemplate::SeatShowHeadOfSoldier, ISeatObjectTemplate::SeatIsOutside,
    ISeatObjectTemplate::SeatShowStandingSoldier};
// The sum of the five named bits, 1 + 2 + 4 + 8 + 16. A new named bit must be added here, in
// kNamedFlags and in the output operator together, or makeScript writes it wrongly.
constexpr int kAllNamed = 31;

}  // namespace

std::ostream& operator<<(std::ostream& out, ISeatObjectTemplate::SeatFlags flag) {
    switch (flag) {
        case ISeatObjectTemplate::SeatShowHalfBodySoldier: return out << "c_SeatShowHalfBodySoldier";
        case ISeatObjectTemplate::SeatShowFullBodySoldier: return out << "c_SeatShowFullBodySoldier";
        case ISeatObjectTemplate::SeatShowHeadOfSoldier: return out << "c_SeatShowHeadOfSoldier";
        case ISeatObjectTemplate::SeatIsOutside: return out << "c_SeatIsOutside";
        case ISeatObjectTemplate::SeatShowStandingSoldier: return out << "c_SeatShowStandingSoldier";
    }
    // Reached by any value that is not exactly one named bit, such as 3 for two bits at once;
    // callers therefore pass single flags.
    streamWarning() << "Error: Unknown SeatFlag";
    return out;
}

// ---- Template ------------------------------------------------------------------------------------

IBase* SeatObjectTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_ISeatObjectTemplate) return static_cast<ISeatObjectTemplate*>(const_cast<SeatObjectTemplate*>(this));
    return BundleTemplate::queryInterface(iid);
}

// The cast goes by way of Bundle, the base through which a seat is an IObject.
IObject* SeatObjectTemplate::createObject() const {
    SeatObject* seat = new SeatObject(this);
    return seat != nullptr ? static_cast<IObject*>(static_cast<Bundle*>(seat)) : nullptr;
}

bool SeatObjectTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    // Flags 41 (32 + 8 + 1) give a line for bit 1, one for bit 8 and a last one with the number
    // 32. Since setSeatFlags only adds bits, reading the three lines back builds up 41 again, in
    // whatever order they come.
    for (ISeatObjectTemplate::SeatFlags flag : kNamedFlags)
        if ((mSeatFlags & flag) != 0) out << "ObjectTemplate.seatFlags " << flag << "\n";
    // The bits without a constant as one number: a line with an empty word would read back as a
    // query and lose them.
    if ((mSeatFlags & ~kAllNamed) != 0) out << "ObjectTemplate.seatFlags " << (mSeatFlags & ~kAllNamed) << "\n";
    if (!mSeatAnimationUpperBody.empty())
        out << "ObjectTemplate.seatAnimationUpperBody " << mSeatAnimationUpperBody << "\n";
    if (!mSeatAnimationLowerBody.empty())
        out << "ObjectTemplate.seatAnimationLowerBody " << mSeatAnimationLowerBody << "\n";
    return writeScriptText(stream, out.str());
}

// ---- Seat ----------------------------------------------------------------------------------------

SeatObject::SeatObject(const SeatObjectTemplate* objectTemplate) : Bundle(objectTemplate) {}

IBase* SeatObject::create(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    SeatObject* seat = new SeatObject(nullptr);
    if (seat == nullptr) return nullptr;
    IBase* answer = seat->queryInterface(iid);
    // No caller receives a pointer to this seat, so it has to be released here.
    if (answer == nullptr) seat->release();
    return answer;
}

IBase* SeatObject::queryInterface(uint32_t iid) const {
    if (iid == IID_ISeatObject) return static_cast<ISeatObject*>(const_cast<SeatObject*>(this));
    return Bundle::queryInterface(iid);
}

// Null for a seat made by create, which has no template, and for a template that does not answer
// to the seat class; callers must test for it.
const SeatObjectTemplate* SeatObject::seatTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const SeatObjectTemplate*>(t->queryImplementation(CID_SeatObjectTemplate))
                        : nullptr;
}

int SeatObject::getSeatFlags() const {
    const SeatObjectTemplate* t = seatTemplate();
    return t != nullptr ? t->getSeatFlags() : 0;
}

int SeatObject::getFlagsForSoldier() const {
    const int flags = getSeatFlags();
    // The flags are passed whole or not at all: 8 alone gives 0, while 9 (8 + 1) stays 9 with the
    // outside bit included.
    return (flags & kShownToSoldier) != 0 ? flags : 0;
}

void SeatObject::enter(IPlayer* player) {
    if (player == nullptr) return;
    // Overwrites the record whatever it held, so a seat in use needs exit first; otherwise the
    // earlier soldier stays a child that exit no longer reaches. The pointer is stored without
    // taking a reference.
    mOccupant = player->getVehicle();
    if (mOccupant == nullptr) return;
    auto* child = static_cast<ICompositeObject*>(mOccupant->queryInterface(IID_ICompositeObject));
    if (child == nullptr) return;
    // Entering again with the same soldier must not add him as a child twice.
    if (child->getParent() != static_cast<const ICompositeObject*>(this)) addChild(child);
    // The transformation is relative to the parent, so once he is attached the identity puts him
    // exactly at the seat's origin, facing as the seat does.
    child->setRelativeTransformation(Mat4::getIdentity());
    // A seated soldier takes the seat's body states and view.
    if (auto* soldier = dynamic_cast<QVSoldier*>(mOccupant))
        if (const SeatObjectTemplate* t = seatTemplate())
            soldier->setUseSeat(getFlagsForSoldier(), t->getSeatAnimationLowerBody(), t->getSeatAnimationUpperBody());
}

// Safe to repeat: the record is cleared at the end, so a second call returns at once.
void SeatObject::exit() {
    if (mOccupant == nullptr) return;
    // He may have been given another parent since he sat down; only a child still attached to this
    // seat is removed, so that the other parent keeps him.
    if (auto* child = static_cast<ICompositeObject*>(mOccupant->queryInterface(IID_ICompositeObject)))
        if (child->getParent() == static_cast<const ICompositeObject*>(this)) removeChild(child);
    // Done even when he was no longer attached here, and before the record is cleared, as it is
    // the only pointer to him.
    mOccupant->updateFlags(0, OFIsDisabled);
    mOccupant = nullptr;
}

}  // namespace vosk::zarn::world
