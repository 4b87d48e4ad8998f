/*
 * Builds spawn points from their template and moves objects to them. createObject hands the
 * template to the SpawnPoint constructor, which copies the spawn settings, so later changes to the
 * template do not reach points already made. spawn places and turns an object and records the
 * time, which isOccupied also reads to tell whether the prevention delay still runs. makeScript
 * writes the settings out as ObjectTemplate commands.
 */
#include "Engine/WorldObjTemplBase/SpawnPoint.h"

#include <sstream>

#include "Engine/WorldObject/Rotation.h"
#include "engine/console/ConsoleMathTypes.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const WorldObjectBlockReservation sSpawnPointBlock(sizeof(SpawnPoint));

IBase* SpawnPointTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<SpawnPointTemplate>(iid, outer);
}

void* SpawnPointTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_SpawnPointTemplate ? this : SimpleObjectTemplate::queryImplementation(classId);
}

IObject* SpawnPointTemplate::createObject() const {
    auto* point = new SpawnPoint(this);
    return point;
}

bool SpawnPointTemplate::makeScript(io::IStream* stream) {
    if (!makeSimpleObjectScript(stream)) return false;
    std::ostringstream out;
    out << "ObjectTemplate.setSpawnRotation " << ConsoleType<Vec3>::format(mSpawnRotation) << "\n";
    out << "ObjectTemplate.setSpawnPositionOffset " << ConsoleType<Vec3>::format(mSpawnPositionOffset) << "\n";
    out << "ObjectTemplate.setSpawnPreventionDelay " << mSpawnPreventionDelay << "\n";
    out << "ObjectTemplate.setSpawnId " << mSpawnId << "\n";
    return writeScriptText(stream, out.str());
}

SpawnPoint::SpawnPoint(const SpawnPointTemplate* t)
    : SimpleObject(t), mSpawnRotation(t->getSpawnRotation()), mSpawnPositionOffset(t->getSpawnPositionOffset()),
      mSpawnPreventionDelay(t->getSpawnPreventionDelay()), mSpawnId(t->getSpawnId()),
      mLastSpawnTime(-t->getSpawnPreventionDelay()) {
    updateFlags(0, OFIsVisible);
}

IBase* SpawnPoint::queryInterface(uint32_t iid) const {
    if (iid == IID_ISpawnPoint) return static_cast<ISpawnPoint*>(const_cast<SpawnPoint*>(this));
    return SimpleObject::queryInterface(iid);
}

bool SpawnPoint::spawn(IObject* object, float time) {
    // A refused call leaves the last spawn time alone, so it does not extend the delay. With a
    // delay of 5 and a spawn at 10, a call at 14 is refused (4 < 5) and one at 15 goes through.
    if (object == nullptr || time - mLastSpawnTime < mSpawnPreventionDelay) return false;
    mLastSpawnTime = time;
    // Must come before the transformation is read, so that the matrix written back below already
    // carries the new position.
    object->setAbsolutePosition(getAbsolutePosition());
    // Only composite objects have a parent.
    const bool relative = object->getParent() != nullptr;
    Mat4 m = relative ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
    setRotationFromYawPitchRoll(m, mSpawnRotation.x, mSpawnRotation.y, mSpawnRotation.z);
    if (relative)
        object->setRelativeTransformation(m);
    else
        object->setAbsoluteTransformation(m);
    return true;
}

}  // namespace vosk::zarn::world
