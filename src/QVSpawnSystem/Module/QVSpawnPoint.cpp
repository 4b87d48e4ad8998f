/*
 * Implements the template that describes a spawn point and the point itself, from script output to
 * the decision whether somebody may spawn there. A point copies its delay, id and active flag from
 * the template when it is built, but looks up the group and the entry settings in the template
 * each time. In init it joins a group of the spawn-point manager, and it leaves in
 * immediateDestroy. Moves and flag updates in between tell the manager that the group's average
 * position is stale.
 */
#include "QVSpawnSystem/Module/QVSpawnPoint.h"

#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::qv {

using namespace zarn;
using namespace zarn::world;

// Spawn points come from the world's object pool like every other object.
static const zarn::world::WorldObjectBlockReservation sQVSpawnPointBlock(sizeof(QVSpawnPoint));

IBase* QVSpawnPointTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<QVSpawnPointTemplate>(iid, outer);
}

void* QVSpawnPointTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_QVSpawnPointTemplate ? this : SimpleObjectTemplate::queryImplementation(classId);
}

IObject* QVSpawnPointTemplate::createObject() const {
    if (mGroup == -1) streamError() << "No SpawnGroup set";
    if (mGroup > 127) streamError() << "Spawngroup to big " << getName();
    return new QVSpawnPoint(this);
}

bool QVSpawnPointTemplate::makeScript(io::IStream* stream) {
    // The base lines come first, and a failure there ends the script before any spawn line is
    // written.
    if (!makeSimpleObjectScript(stream)) return false;
    std::ostringstream out;
    out << "ObjectTemplate.setSpawnRotation " << ConsoleType<Vec3>::format(mSpawnRotation) << "\n";
    out << "ObjectTemplate.setSpawnPositionOffset " << ConsoleType<Pos3>::format(mSpawnPositionOffset) << "\n";
    out << "ObjectTemplate.setSpawnPreventionDelay " << mSpawnPreventionDelay << "\n";
    out << "ObjectTemplate.setSpawnId " << mSpawnId << "\n";
    out << "ObjectTemplate.setGroup " << mGroup << "\n";
    out << "ObjectTemplate.setEnterOnSpawn " << (mEnterOnSpawn ? 1 : 0) << "\n";
    out << "ObjectTemplate.setAIEnterOnSpawn " << (mAIEnterOnSpawn ? 1 : 0) << "\n";
    out << "ObjectTemplate.setSpawnAsParaTroper " << (mSpawnAsParaTroper ? 1 : 0) << "\n";
    return writeScriptText(stream, out.str());
}

// The last spawn time starts at minus the delay, so a new point is free from world time 0 on: with
// a delay of 5 the test in isOccupied is 0 < -5 + 5, which is false.
QVSpawnPoint::QVSpawnPoint(const QVSpawnPointTemplate* t)
    : SimpleObject(t), mSpawnPreventionDelay(t->getSpawnPreventionDelay()), mSpawnId(t->getSpawnId()),
      mLastSpawnTime(-t->getSpawnPreventionDelay()), mActive(t->getActive()) {
    mQuietFlagUpdates = false;  // every flag update marks the group's average position
    if (QVSpawnPointManager* manager = getQVSpawnPointManager(); manager != nullptr && manager->getShowDummy())
        setGeometry(this, manager->getSPDummyGeometry());
}

IBase* QVSpawnPoint::queryInterface(uint32_t iid) const {
    if (iid == IID_ISpawnPoint) return static_cast<ISpawnPoint*>(const_cast<QVSpawnPoint*>(this));
    return SimpleObject::queryInterface(iid);
}

const QVSpawnPointTemplate* QVSpawnPoint::getSpawnTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const QVSpawnPointTemplate*>(t->queryImplementation(CID_QVSpawnPointTemplate))
                        : nullptr;
}

// Read from the template on each call, so a later change of the template's group shows here
// although the point stays in the group it joined. Without a template the result is -1.
int QVSpawnPoint::getGroup() const {
    const QVSpawnPointTemplate* t = getSpawnTemplate();
    return t != nullptr ? t->getGroup() : -1;
}

void QVSpawnPoint::init() {
    SimpleObject::init();
    // The group as an unsigned id: -1 becomes the id with every bit set, reported as out of range.
    if (QVSpawnPointManager* manager = getQVSpawnPointManager()) manager->setGroup(static_cast<uint32_t>(getGroup()));
    // The manager's add puts the point into its current group, so setGroup has to come before this
    // call.
    if (spawnPointManager != nullptr) spawnPointManager->add(this);
}

void QVSpawnPoint::immediateDestroy() {
    // The manager holds plain pointers to its points, so the point has to leave its lists before
    // the base class destroys it.
    if (spawnPointManager != nullptr) spawnPointManager->remove(this);
    SimpleObject::immediateDestroy();
}

void QVSpawnPoint::setAbsolutePosition(const Pos3& position) {
    SimpleObject::setAbsolutePosition(position);
    if (QVSpawnPointManager* manager = getQVSpawnPointManager()) manager->makeAverageGroupPositionDirty(getGroup());
}

void QVSpawnPoint::updateFlags(uint32_t set, uint32_t clear) {
    SimpleObject::updateFlags(set, clear);
    if (QVSpawnPointManager* manager = getQVSpawnPointManager()) manager->makeAverageGroupPositionDirty(getGroup());
}

// The bot setting affects bots alone, while the general one covers both: with only AIEnterOnSpawn
// set a bot gets 15 and a human 0; with EnterOnSpawn set a bot gets 15 and a human 5.
float QVSpawnPoint::entryRadius(bool forAI) const {
    const QVSpawnPointTemplate* t = getSpawnTemplate();
    if (t == nullptr) return 0.0f;
    if (t->getAIEnterOnSpawn() && forAI) return 15.0f;
    if (t->getEnterOnSpawn()) return forAI ? 15.0f : 5.0f;
    return 0.0f;
}

bool QVSpawnPoint::getActive(bool forAI, int team) const {
    if (!mActive) return false;
    // The armour of the point or of what carries it: a critically damaged carrier closes the point.
    if (const IArmor* armor = findArmor(); armor != nullptr && armor->isCriticalDamaged()) return false;
    const float radius = entryRadius(forAI);
    // The exact comparison is sound because entryRadius returns literals, never a computed value.
    // A point that needs no vehicle is open at this stage.
    if (radius == 0.0f) return true;
    return QVfindEntryPoint(getAbsolutePosition(), radius, team, false, nullptr, false) != nullptr;
}

// Repeats the search of getActive, since no result is kept between the two; an entry point found
// there may be gone by now, so null is possible even after getActive said true.
IObject* QVSpawnPoint::getObjectToEnter(bool forAI, int team) const {
    const float radius = entryRadius(forAI);
    if (radius == 0.0f) return nullptr;
    IPlayerControlObject* control = QVfindEntryPoint(getAbsolutePosition(), radius, team, false, nullptr, false);
    if (control == nullptr) return nullptr;
    auto* object = static_cast<IObject*>(control->queryInterface(IID_IObject));
    // The entry point may be a part of a larger object, such as one seat, so the top of its parent
    // chain is returned.
    return object != nullptr ? getRootParent(object) : nullptr;
}

bool QVSpawnPoint::spawn(IObject* object, float) {
    if (object == nullptr) return false;
    object->setAbsolutePosition(getAbsolutePosition());
    return true;
}

// The sum is made in double to match the world time. The end is exclusive: with a last spawn at
// 100 and a delay of 5, the point is occupied at 104.9 and free at 105.
bool QVSpawnPoint::isOccupied(float) { return WorldPref::mWorldTime < double(mLastSpawnTime) + mSpawnPreventionDelay; }

// Checked: a spawn point of another class gives null rather than a wrong object.
QVSpawnPoint* getQVSpawnPoint(ISpawnPoint* point) { return dynamic_cast<QVSpawnPoint*>(point); }

const QVSpawnPoint* getQVSpawnPoint(const ISpawnPoint* point) { return dynamic_cast<const QVSpawnPoint*>(point); }

}  // namespace vosk::qv
