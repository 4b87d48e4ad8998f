/*
 * Builds entry points from their template and lets a player in unless the player-control object
 * found above the point at its first update is occupied.
 */
#include "Engine/WorldObjTemplBase/EntryPoint.h"

#include <sstream>

#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const WorldObjectBlockReservation sEntryPointBlock(sizeof(EntryPoint));

IBase* EntryPointTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<EntryPointTemplate>(iid, outer);
}

void* EntryPointTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_EntryPointTemplate ? this : SimpleObjectTemplate::queryImplementation(classId);
}

IObject* EntryPointTemplate::createObject() const {
    auto* point = new EntryPoint(this);
    return point;
}

bool EntryPointTemplate::makeScript(io::IStream* stream) {
    // The base lines must be written first; if they fail, the radius is not written either.
    if (!makeSimpleObjectScript(stream)) return false;
    std::ostringstream out;
    out << "ObjectTemplate.setEntryRadius " << mEntryRadius << "\n";
    return writeScriptText(stream, out.str());
}

EntryPoint::EntryPoint(const EntryPointTemplate* t) : SimpleObject(t) { updateFlags(OFHasUpdate, 0); }

IBase* EntryPoint::queryInterface(uint32_t iid) const {
    if (iid == IID_IEntryPointObject) return static_cast<IEntryPointObject*>(const_cast<EntryPoint*>(this));
    return SimpleObject::queryInterface(iid);
}

void EntryPoint::handleUpdate(float, unsigned int) {
    if (mLinked != nullptr) return;
    mLinked = findPlayerControlObject(this);
    // The flag set in the constructor is cleared even when the search found nothing, so it is not
    // repeated.
    updateFlags(0, OFHasUpdate);
}

// A point with no link, because none was found or no update has run yet, admits the player.
bool EntryPoint::enter(IPlayer*, int&) { return mLinked == nullptr || !mLinked->isOccupied(); }

}  // namespace vosk::zarn::world
