// The four kinds of AI object: their records per side (or the one shared record), the side
// changes that move the live record through a vehicle, the grids they file their records in, and
// the queries they answer for their world object.
#include <algorithm>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::qv::ai {

namespace {

// Keeps what the sides know about each world object as records reached by handle through
// informationManager. Real objects hold one record per side, live for their own side and known for
// the others, while shared objects hold a single one for everybody. The object owns its records
// and the table only maps handles to them, so both must change together, and a handle is used only
// after tableChanged has confirmed that the table is still the same. Primaries also file their
// handles in the information grids and pass side changes on to their secondary parts. Secondaries
// stay out of the grids and borrow some plug-ins from their primary.
constexpr const char* kRealPath = "AIKnowledge/AIObjectReal";
constexpr const char* kSharedPath = "AIKnowledge/AIObjectShared";

double gameTimeNow() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0; }

// The number of sides the AI settings declare (2 without settings).
int declaredSides() {
    return IAISettings::instance != nullptr ? IAISettings::instance->getNSides() : AIObject::kMaxSide;
}

// The player-control object above a world object (the object itself first), or null.
zarn::world::IPlayerControlObject* controlAbove(zarn::world::IObject* object) {
    for (zarn::world::IObject* o = object; o != nullptr; o = o->getParent()) {
        if (auto* pco = static_cast<zarn::world::IPlayerControlObject*>(
                o->queryInterface(zarn::world::IID_IPlayerControlObject)))
            return pco;
    }
    return nullptr;
}

// The spawner object that made the player-control object, when it is an object spawner.
zarn::world::ObjectSpawner* spawnerOf(zarn::world::IPlayerControlObject* control) {
    if (control == nullptr || zarn::world::objectManager == nullptr) return nullptr;
    auto* spawner = dynamic_cast<zarn::world::ObjectSpawner*>(
        zarn::world::objectManager->getObjectSpawner(control->getObjectSpawnerId()));
    const zarn::world::IObjectTemplate* kind = spawner != nullptr ? spawner->getTemplate() : nullptr;
    // The cast alone would also accept a spawner whose template is of another class, so the
    // template's class id has the last word.
    return kind != nullptr && kind->getClassID() == zarn::world::CID_ObjectSpawnerTemplate ? spawner : nullptr;
}

// A full table is reported once in the process.
bool sWarnedTableFull = false;

}  // namespace

// ---- The stand-in grids of environments without grids of their own ----------------------------

void IAIEnvironment::RadiusGrid::addInfo(unsigned int handle) {
    // A handle that names no record at this moment is not filed.
    if (informationOf(handle) != nullptr) filed.insert(handle);
}

void IAIEnvironment::RadiusGrid::removeInfo(unsigned int handle) { filed.erase(handle); }

// True means that the handle is not filed any more, or never was. False means that the predicate
// turned its record down and it stays. Without a predicate, or when the handle names no record, it
// is taken out unconditionally.
bool IAIEnvironment::RadiusGrid::safeRemoveInfo(unsigned int handle, IAIInformationGridPredicate* predicate) {
    auto it = filed.find(handle);
    if (it == filed.end()) return true;
    Information* record = informationOf(handle);
    if (record != nullptr && predicate != nullptr && !predicate->includeInformation(record)) return false;
    filed.erase(it);
    return true;
}

void IAIEnvironment::RadiusGrid::getInformationWithinRectangle(const zarn::Vec2& min, const zarn::Vec2& max,
                                                               std::vector<unsigned int>& out,
                                                               IAIInformationGridPredicate* predicate) const {
    for (unsigned int handle : filed) {
        Information* record = informationOf(handle);
        if (record == nullptr) continue;
        const zarn::Pos3& at = record->getPosition();
        // The borders belong to the rectangle, and the y of the two corners is compared with the
        // record's z. With corners (0, 0) and (10, 10), a record at x = 10, z = 4 is found.
        if (at.x < min.x || at.x > max.x || at.z < min.y || at.z > max.y) continue;
        if (predicate == nullptr || predicate->includeInformation(record)) out.push_back(handle);
    }
}

// A stand-in keeps no position for a filed handle to follow.
void IAIEnvironment::RadiusGrid::updatePosition(unsigned int) {}

// Lists the filed handles and tidies up on the way. Handles that match `remove` are dropped from
// the grid for good, while those that fail `include` are merely left out of the list.
void IAIEnvironment::RadiusGrid::getAllInformation(std::vector<unsigned int>& out, IAIInformationGridPredicate* include,
                                                   IAIInformationGridPredicate* remove) {
    for (auto it = filed.begin(); it != filed.end();) {
        // Records are looked up only when a predicate needs one. Without any, the handles are
        // listed unchecked, so one may name no record any more.
        Information* record = include != nullptr || remove != nullptr ? informationOf(*it) : nullptr;
        if ((include != nullptr || remove != nullptr) &&
            (record == nullptr || (remove != nullptr && remove->includeInformation(record)))) {
            // erase returns the next position. Advancing the erased iterator would be invalid,
            // hence the loop without a step of its own.
            it = filed.erase(it);
            continue;
        }
        // With an `include` predicate the record cannot be null here, because handles without a
        // record were dropped just above.
        if (include == nullptr || include->includeInformation(record)) out.push_back(*it);
        ++it;
    }
}

// ---- What every kind shares -------------------------------------------------------------------

AIObject::AIObject(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object)
    : mSide(side), mTemplate(std::move(aiTemplate)), mObject(object) {
    forgetTable();
    // Observers hear of the object while only its base part exists: the constructors of the
    // derived kinds have still to run, so a virtual call from there does not reach them.
    if (const auto* observers = InstanceObserverManager<AIObject>::m_instance) observers->addInstance(this);
}

// The plug-ins go first, while the side and the world object can still be read: the physical
// plug-in's destructor asks its owner for both to wake a sleeping body.
AIObject::~AIObject() {
    for (auto& plugIn : mPlugIns) plugIn.reset();
    if (const auto* observers = InstanceObserverManager<AIObject>::m_instance) observers->removeInstance(this);
    if (mLastFiredWeapon != nullptr) mLastFiredWeapon->release();
}

int32_t AIObject::addRef() { return ++mRefs; }

int32_t AIObject::release() {
    const int32_t left = --mRefs;
    // The object is gone after this, so the count to return was copied before and no member may be
    // read below.
    if (left == 0) delete this;
    return left;
}

// Hands out the pointer without adding a reference.
zarn::IBase* AIObject::queryInterface(uint32_t iid) const {
    if (iid == zarn::IID_IBase || iid == IID_IAIObject) return const_cast<AIObject*>(this);
    return nullptr;
}

zarn::IBase* AIObjectReal::queryInterface(uint32_t iid) const {
    // Cast to the component base on purpose: with several bases its address can differ from that
    // of the AIObject part.
    if (iid == zarn::world::IID_IObjectComponent)
        return static_cast<zarn::world::IObjectComponent*>(const_cast<AIObjectReal*>(this));
    return AIObject::queryInterface(iid);
}

zarn::Pos3 AIObject::getPosition() const {
    return mObject != nullptr ? mObject->getAbsolutePosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

zarn::Mat4 AIObject::getTransformation() const {
    return mObject != nullptr ? mObject->getAbsoluteTransformation() : zarn::Mat4::getIdentity();
}

float AIObject::getBoundingRadius() const { return mObject != nullptr ? mObject->getBoundingRadius() : 0.0f; }

std::string AIObject::getName() const { return mObject != nullptr ? mObject->getName() : std::string(); }

std::string AIObject::getObjectTypeName() const {
    zarn::world::IObjectTemplate* objectTemplate = mObject != nullptr ? mObject->getTemplate() : nullptr;
    return objectTemplate != nullptr ? objectTemplate->getName() : std::string();
}

// Asks the object itself and none of its parents, unlike controlAbove. 0 means that it is not a
// player-control object.
int AIObject::getPlayerControlObjectId() const {
    auto* pco = mObject != nullptr ? static_cast<zarn::world::IPlayerControlObject*>(
                                         mObject->queryInterface(zarn::world::IID_IPlayerControlObject))
                                   : nullptr;
    return pco != nullptr ? pco->getPcoId() : 0;
}

uint32_t AIObject::createInformation(int side) { return createInformation(gameTimeNow(), side); }

void AIObject::init() {
    // The control information takes its camera's rest pose when it is first asked for it: the
    // cameras of a vehicle may not be attached yet when its AI object is initialised.
    for (int kind = 0; kind < AOKNumberOfKinds; ++kind)
        if (kind != AOKControlInfo && mPlugIns[static_cast<size_t>(kind)] != nullptr)
            mPlugIns[static_cast<size_t>(kind)]->init();
}

void AIObject::update() {
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr) plugIn->update();
}

// Keeps a reference to the weapon fired last, which the destructor gives back. Null just lets go
// of the previous one.
void AIObject::weaponFired(Weapon* weapon, float time) {
    if (weapon != nullptr) {
        // The new reference is taken before the old one is released: when the same weapon fires
        // twice running, the other order could drop its count to zero in between.
        weapon->addRef();
        weapon->setTimeOfFiring(time);
    }
    if (mLastFiredWeapon != nullptr) mLastFiredWeapon->release();
    mLastFiredWeapon = weapon;
}

// An object without parts: every walk ends at once.
AIObject* AIObject::getSecondaryObject(int& iterator) { return SecondaryList().next(iterator = -1); }
AIObject* AIObject::getSecondaryObject(int& iterator) const { return SecondaryList().next(iterator = -1); }
AIObject* AIObject::getFirstSecondaryObject(int& iterator) { return SecondaryList().next(iterator = -1); }
AIObject* AIObject::getFirstSecondaryObject(int& iterator) const { return SecondaryList().next(iterator = -1); }

// A kind outside the table gives null, like an empty slot. Callers cast the result statically
// because addPlugIn files each plug-in under its own id.
AIObjectPlugIn* AIObject::getPlugIn(int kind) const {
    return kind >= 0 && kind < AOKNumberOfKinds ? mPlugIns[static_cast<size_t>(kind)].get() : nullptr;
}

// Takes ownership in each case: a plug-in with an id outside the table is deleted at once, and one
// of a kind already present replaces the earlier one.
void AIObject::addPlugIn(AIObjectPlugIn* plugIn) {
    if (plugIn == nullptr) return;
    const int kind = plugIn->getId();
    if (kind < 0 || kind >= AOKNumberOfKinds) {
        delete plugIn;
        return;
    }
    auto& slot = mPlugIns[static_cast<size_t>(kind)];
    // Adding the plug-in that is already there must do nothing. Resetting the slot to the same
    // pointer would delete it and leave the slot dangling.
    if (slot.get() != plugIn) slot.reset(plugIn);
}

// Shifts the soldier's pose by one so that 0 can mean no soldier or no known pose: poses 0, 1 and
// 2 come out as 1, 2 and 3.
int AIObject::getSoldierPose() const {
    zarn::world::IObjectTemplate* objectTemplate = mObject != nullptr ? mObject->getTemplate() : nullptr;
    if (objectTemplate == nullptr || objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) == nullptr)
        return 0;
    const auto* soldier = cachedCast<const zarn::world::SoldierFace>(mObject);
    if (soldier == nullptr) return 0;
    const int pose = soldier->getPose();
    return pose >= 0 && pose <= 2 ? pose + 1 : 0;
}

zarn::Vec3 AIObject::getSoldierPoseCameraPosition(int pose) const {
    zarn::world::IObjectTemplate* objectTemplate = mObject != nullptr ? mObject->getTemplate() : nullptr;
    const auto* soldier = objectTemplate != nullptr
                              ? static_cast<const zarn::world::QVSoldierTemplate*>(
                                    objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate))
                              : nullptr;
    if (soldier == nullptr) {
        reportAIAssertion("AIKnowledge/AIObject", 208, "isSoldier", "This function only works for soldiers");
        return zarn::Vec3(0.0f, 0.0f, 0.0f);
    }
    if (pose < 1 || pose > 3) {
        zarn::streamError() << "Unknown pose used";
        return zarn::Vec3(0.0f, 0.0f, 0.0f);
    }
    // Undoes the shift made by getSoldierPose: its pose 2 is the template's pose 1.
    return soldier->getPoseCameraPosition(pose - 1);
}

// Only the object's own side may move it. False means that nothing was moved.
bool AIObject::setPosition(const zarn::Pos3& position, int side) {
    if (side != mSide || mObject == nullptr) return false;
    mObject->setAbsolutePosition(position);
    return true;
}

bool AIObject::setTransformation(const zarn::Mat4& transformation, int side) {
    if (side != mSide || mObject == nullptr) return false;
    mObject->setAbsoluteTransformation(transformation);
    return true;
}

zarn::world::ObjectSpawner* AIObject::getWorldObjectSpawner() const { return spawnerOf(controlAbove(mObject)); }

void AIObject::releaseObjectFromSpawner() {
    zarn::world::ObjectSpawner* spawner = getWorldObjectSpawner();
    // The spawner is found through the control above this object, which may be a parent. Comparing
    // the ids lets go only when this very object is the one spawned last. A spawner is found only
    // with a world object, so mObject is set here.
    if (spawner != nullptr && spawner->getLastSpawned() == static_cast<int>(mObject->getId()))
        spawner->dropSpawnedObject();
}

bool AIObject::getObjectSpawnerHolding() const {
    zarn::world::IPlayerControlObject* control = controlAbove(mObject);
    return control != nullptr && control->getObjectSpawnerHolding();
}

// Finds the AI object of the vehicle or base that carries the spawner. The way leads from this
// object to its control, by the spawner id to the spawner object, then up to the control above
// that and to its AI object. A break anywhere on the way gives null.
AIObject* AIObject::getObjectSpawner() const {
    zarn::world::IPlayerControlObject* control = controlAbove(mObject);
    if (control == nullptr || zarn::world::objectManager == nullptr) return nullptr;
    zarn::world::IObject* spawner = zarn::world::objectManager->getObjectSpawner(control->getObjectSpawnerId());
    zarn::world::IPlayerControlObject* holder = controlAbove(spawner);
    auto* holderObject = holder != nullptr
                             ? static_cast<zarn::world::IObject*>(holder->queryInterface(zarn::world::IID_IObject))
                             : nullptr;
    return holderObject != nullptr ? dynamic_cast<AIObject*>(holderObject->getAIObject()) : nullptr;
}

// Null without an environment, so callers test the result before filing. Units and other objects
// are told apart here, and a handle has to be removed through the same choice that filed it.
IAIInformationGrid* AIObject::grid(int side) const {
    IAIEnvironment* environment = IAIEnvironment::instance;
    return environment != nullptr ? environment->getInformationGrid(side, isUnit()) : nullptr;
}

// Side 0 passes. Callers that do not expect it report that themselves and still carry on.
bool AIObject::sideInRange(int side, const char* path, int line) {
    if (side >= 0 && side <= kMaxSide) return true;
    reportAIAssertion(path, line, "iSide >= 0 && iSide <= 2",
                      ("Side " + std::to_string(side) + " is outside the sides the AI knows (0 to 2)").c_str());
    return false;
}

Information* AIObject::resolve(uint32_t handle) { return handle != kNoInformation ? informationOf(handle) : nullptr; }

// Puts a record under a handle and takes ownership of it. On success the handle names the record
// and the slot owns it. On failure the record has already been deleted, so the caller must not use
// its pointer again. The table has to exist: it is not tested here.
bool AIObject::store(uint32_t& handle, Information*& slot, Information* record) {
    // A record still in the slot is one no handle reaches any more (its handle was let go).
    if (slot != nullptr && slot != record) delete slot;
    slot = nullptr;
    // A handle that is still registered keeps its number and is pointed at the new record, so
    // those who remember the number find the new record under it.
    if (handle != kNoInformation && informationManager->isRegistered(handle)) {
        informationManager->setInformation(handle, record);
        slot = record;
        return true;
    }
    const uint32_t made = informationManager->registerInformation(record);
    // Registration signals failure with 0, which is turned into kNoInformation for the object's
    // own handle.
    if (made == 0) {
        if (!sWarnedTableFull) {
            sWarnedTableFull = true;
            zarn::streamWarning() << "The information table is full: a record that gets no handle is not kept";
        }
        delete record;
        handle = kNoInformation;
        slot = nullptr;
        return false;
    }
    handle = made;
    slot = record;
    return true;
}

// Unregisters before deleting, so the table does not name a deleted record. The handle comes by
// value: the caller clears its own copy. With an empty slot this only gives the handle back.
void AIObject::destroy(uint32_t handle, Information*& slot) {
    // A handle re-pointed to no record is still this object's slot: it goes too.
    if (handle != kNoInformation && informationManager != nullptr && informationManager->isRegistered(handle))
        informationManager->unregisterInformation(handle);
    delete slot;
    slot = nullptr;
}

Information* AIObject::makeRecord(double time, int side, bool real) {
    const auto types = static_cast<uint32_t>(mTemplate->types);
    Information* record = nullptr;
    // The two constructors take basicTemp and the time in opposite order. The known record also
    // gets the degeneration and the side that does the knowing.
    if (real)
        record =
            new (std::nothrow) InformationReal(this, types, mTemplate->basicTemp, time, mTemplate->allowedTimeDiff);
    else
        record = new (std::nothrow) InformationKnown(this, types, time, mTemplate->degeneration, mTemplate->basicTemp,
                                                     mTemplate->allowedTimeDiff, side);
    if (record == nullptr) zarn::streamError() << "AI::Allocation failed";
    return record;
}

// Called by changeOwnSide on each path that returns true. Objects without a unit plug-in are left
// as they are.
void AIObject::resetPossessionTime() {
    if (auto* unit = dynamic_cast<AIObjectUnit*>(getPlugIn(AOKUnit))) unit->setLastPlayerPossesionTime(-1000.0f);
}

// Compares the table the handles came from with the present one and must run before any of them is
// used, since the same number may belong to another object's record in a new table. On a change,
// the records are deleted, the handles cleared and the object counts as out of the grid. True
// therefore tells a caller that there is nothing left to unregister or take out of a grid.
bool AIObject::tableChanged() {
    // Having no table counts as serial 0, so losing the table is noticed as a change as well.
    const uint32_t now = informationManager != nullptr ? informationManager->getSerial() : 0;
    if (now == mTable) return false;
    // The handles were another table's: the records go without a word to the table of now.
    forgetAllInformation();
    mInGrid = false;
    mTable = now;
    return true;
}

void AIObject::positionChanged() {
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr) plugIn->positionChanged();
}

// ---- Real objects: a record per side ----------------------------------------------------------

AIObjectReal::AIObjectReal(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object)
    : AIObject(std::move(aiTemplate), side, object) {
    // The handles need kNoInformation and the slots null from the start, since the first resolve
    // and store read them before anything was written.
    std::fill(std::begin(maiThisInfo), std::end(maiThisInfo), kNoInformation);
    std::fill(std::begin(mRecords), std::end(mRecords), nullptr);
}

AIObjectReal::~AIObjectReal() {
    // What the kind's own destruction left: released while the handles are still this table's.
    const bool current = !tableChanged();
    // If the table had changed, tableChanged has already emptied the slots and the deletes do
    // nothing. Otherwise destroy also deletes a record whose handle was cleared but which still
    // sits in its slot.
    for (int side = 0; side <= kMaxSide; ++side)
        if (current)
            destroy(maiThisInfo[side], mRecords[side]);
        else
            delete mRecords[side];
}

// Every entry of the handle array: a record made for a side past getNSides() (asked for before
// the sides were declared, or after fewer were) is released as well.
int AIObjectReal::lastSide() { return kMaxSide; }

void AIObjectReal::forgetAllInformation() {
    for (int side = 0; side <= kMaxSide; ++side) {
        delete mRecords[side];
        mRecords[side] = nullptr;
        maiThisInfo[side] = kNoInformation;
    }
}

// The plug-ins are initialised first because the record's plug-ins are made from them. Only the
// own side's record is built now. Those of the other sides wait until getInformation asks, and an
// object of side 0 gets none.
void AIObjectReal::init() {
    AIObject::init();
    if (mSide != 0) createInformation(mSide);
}

// False covers three cases: there is no table, the side already has a record, or the allocation
// failed. Callers answer all three with the handle as it stands.
bool AIObjectReal::startRecord(double time, int side, Information*& record) {
    tableChanged();
    record = nullptr;
    if (informationManager == nullptr || resolve(maiThisInfo[side]) != nullptr) return false;
    // This comparison alone decides whether the record is live or known, so mSide must already be
    // right when a record is made.
    record = makeRecord(time, side, side == mSide);
    return record != nullptr;
}

uint32_t AIObjectReal::createInformation(double time, int side) {
    if (!sideInRange(side, kRealPath, 257)) return kNoInformation;
    if (side == 0) reportAIAssertion(kRealPath, 259, "iSide != 0", "");
    Information* record = nullptr;
    if (!startRecord(time, side, record)) return maiThisInfo[side];
    const bool real = side == mSide;
    uint32_t& handle = maiThisInfo[side];
    // After a failure the record has been deleted by store, so leave without touching it.
    if (!store(handle, mRecords[side], record)) return kNoInformation;
    // mInGrid speaks of the own side's record only. Known records are filed further down without
    // being noted in it.
    if (real) mInGrid = isPrimary();
    for (auto& plugIn : mPlugIns) {
        if (plugIn == nullptr) continue;
        InformationPlugIn* made = plugIn->createInformationPlugIn(handle, real);
        if (made != nullptr) {
            // A plug-in that the record refuses still belongs to this loop and is deleted here.
            if (!record->addPlugIn(made)) delete made;
        } else if (real)
            reportAIAssertion(kRealPath, 292, "!(pIpi == __null && bReal)", "Failed to create informationPlugIn.");
    }
    // The record goes into the grid of the side that holds the knowledge, so each side's grid
    // shows that side's view of the object.
    if (isPrimary())
        if (IAIInformationGrid* sideGrid = grid(side)) sideGrid->addInfo(handle);
    record->setTime(static_cast<float>(time));
    return handle;
}

// Makes the record on first use, and again after the table was replaced. The answer is still
// kNoInformation when no record could be stored.
uint32_t AIObjectReal::getInformation(int side) {
    if (!sideInRange(side, kRealPath, 310)) return kNoInformation;
    if (side == 0) reportAIAssertion(kRealPath, 312, "iSide != 0", "");
    tableChanged();
    if (resolve(maiThisInfo[side]) == nullptr) createInformation(side);
    return maiThisInfo[side];
}

// A const method cannot call tableChanged, so it compares the serials itself and leaves the
// clearing to the next call that may change the object.
uint32_t AIObjectReal::getHandle(const Information* record) const {
    // A null record has to be refused here: an empty handle also resolves to null and would seem
    // to match.
    if (record == nullptr || mTable != (informationManager != nullptr ? informationManager->getSerial() : 0))
        return kNoInformation;
    if (resolve(maiThisInfo[1]) == record) return maiThisInfo[1];
    if (resolve(maiThisInfo[2]) == record) return maiThisInfo[2];
    return kNoInformation;
}

void AIObjectReal::deleteInformation(int side) {
    if (!sideInRange(side, kRealPath, 330)) return;
    // After a change of table the records are gone already and there is nothing to delete.
    if (tableChanged()) return;
    uint32_t& handle = maiThisInfo[side];
    if (handle == kNoInformation) return;
    if (isPrimary()) {
        IAIInformationGrid* sideGrid = grid(side);
        if (side != mSide) {
            if (sideGrid != nullptr) sideGrid->removeInfo(handle);
        } else if (mInGrid) {
            // The own side's record may have been taken out by removeFromGrid, so mInGrid is asked
            // first. For the other sides no such mark is kept.
            if (sideGrid != nullptr) sideGrid->removeInfo(handle);
            mInGrid = false;
        }
    }
    // Comes after the grid has let go, so that no grid is left with a handle whose record is gone.
    destroy(handle, mRecords[side]);
    handle = kNoInformation;
}

// The handles are cleared as they are released, so a later getInformation starts again with fresh
// ones.
void AIObjectReal::deleteAllInformation() {
    if (!tableChanged()) {
        for (int side = 0; side <= lastSide(); ++side) {
            uint32_t& handle = maiThisInfo[side];
            if (handle == kNoInformation) continue;
            if (isPrimary())
                if (IAIInformationGrid* sideGrid = grid(side)) sideGrid->removeInfo(handle);
            destroy(handle, mRecords[side]);
            handle = kNoInformation;
        }
    }
    mInGrid = false;
}

// Like deleteAllInformation but without the grids. Secondaries use it in their destructor, because
// their records are not filed in any.
void AIObjectReal::releaseAllRecords() {
    if (tableChanged()) return;
    for (int side = 0; side <= kMaxSide; ++side) {
        if (maiThisInfo[side] == kNoInformation) continue;
        destroy(maiThisInfo[side], mRecords[side]);
        maiThisInfo[side] = kNoInformation;
    }
}

// Moves the object to another side and keeps both sides' handles meaningful. Take handle 5 for
// side 1 with the live record and handle 8 for side 2 with a known one, and a change from 1 to 2.
// The known record is deleted, handle 8 gets the live one, and handle 5 gets a new known record.
// False means that the side is the same or out of range and nothing changed.
bool AIObjectReal::changeOwnSide(int newSide) {
    if (newSide == mSide) return false;
    const int sides = declaredSides();
    const bool declared = newSide >= 0 && newSide <= sides;
    // Reports a side the settings do not declare but goes on when the handle array has room for
    // it.
    if (!declared)
        reportAIAssertion(kRealPath, 361, "iNewSide >= 0 && iNewSide <= IAISettings::getInstance()->getNSides()", "");
    // The knowledge base has room for sides 0 to 2 only.
    if (newSide < 0 || newSide > kMaxSide) {
        // Only a side that the settings do declare is reported here, since an undeclared one was
        // reported just above. With three sides declared, side 3 ends here.
        if (declared) sideInRange(newSide, kRealPath, 364);
        return false;
    }
    tableChanged();
    const int oldSide = mSide;
    // Without a table there are no records to move, and the side is all that changes.
    if (informationManager == nullptr) {
        mSide = newSide;
        resetPossessionTime();
        return true;
    }
    // Both records are looked up before anything changes, because the steps below point the
    // handles elsewhere.
    Information* old = resolve(maiThisInfo[oldSide]);
    Information* atNew = resolve(maiThisInfo[newSide]);
    if (atNew != nullptr && atNew->getInformationSort() == Information::Real)
        reportAIAssertion(kRealPath, 378,
                          "maiThisInfo[iNewSide] == -1 || informationManager->getInformation(maiThisInfo[iNewSide])"
                          "->getInformationSort() != Information::Real",
                          "");
    // An object that had a live record under its old side keeps it, with all it has gathered. An
    // object coming from side 0 normally takes the other branch, since init makes no record there.
    if (old != nullptr && old->getInformationSort() == Information::Real) {
        // The live record moves to the new side's handle; the old side's handle stays and gets a
        // known record.
        uint32_t& target = maiThisInfo[newSide];
        if (atNew != nullptr) {
            // The live record takes over this handle, so the known record under it has to go
            // first.
            delete mRecords[newSide];
            mRecords[newSide] = nullptr;
        }
        // A local slot receives the result: mRecords[newSide] is written only once the move has
        // succeeded.
        Information* moving = nullptr;
        const bool moved = store(target, moving, old);
        if (!moved) {
            // The table could not take a second handle and the record is gone: the old side's
            // handle must no longer name it.
            mRecords[oldSide] = nullptr;
            informationManager->setInformation(maiThisInfo[oldSide], nullptr);
        } else {
            mRecords[newSide] = old;
            // The record itself remembers whose knowledge it is and has to follow the move.
            old->setKnowingSide(newSide);
            if (isPrimary()) {
                // Files the record with the new side. The old side's handle stays filed in the old
                // side's grid, where it soon names the known record.
                if (IAIInformationGrid* sideGrid = grid(newSide)) sideGrid->addInfo(target);
                mInGrid = true;
            }
            // One owner per record: were the old slot to keep the pointer, the record would be
            // deleted twice.
            if (mRecords[oldSide] == old) mRecords[oldSide] = nullptr;
            // The handle stays registered but names nothing. createInformation then sees no record
            // for the old side and store uses the same number again.
            informationManager->setInformation(maiThisInfo[oldSide], nullptr);
        }
        // Must come before createInformation: with the new side in place, the old one no longer
        // equals mSide and gets a known record instead of a live one.
        mSide = newSide;
        createInformation(oldSide);
    } else {
        // No live record to move: whatever the new side knew is dropped and a live record is made
        // in its place.
        uint32_t& target = maiThisInfo[newSide];
        if (target != kNoInformation) {
            if (atNew != nullptr) {
                delete mRecords[newSide];
                mRecords[newSide] = nullptr;
            }
            // A registered handle is kept for the new record. One that the table no longer knows
            // is cleared, so that store registers another.
            if (informationManager->isRegistered(target))
                informationManager->setInformation(target, nullptr);
            else
                target = kNoInformation;
            // createInformation sets it again once the new record is filed.
            mInGrid = false;
        }
        mSide = newSide;
        // Now side equals mSide, so this record is the live one.
        createInformation(newSide);
    }
    resetPossessionTime();
    return true;
}

void AIObjectReal::setSide(int side) { changeOwnSide(side); }

// ---- Shared objects: one record for every side -------------------------------------------------

AIObjectShared::AIObjectShared(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object)
    : AIObject(std::move(aiTemplate), side, object) {}

AIObjectShared::~AIObjectShared() {
    // A change of table has already deleted the record and cleared the slot, so the other branch
    // then deletes null.
    if (!tableChanged())
        destroy(mThisInfo, mRecord);
    else
        delete mRecord;
}

void AIObjectShared::forgetAllInformation() {
    delete mRecord;
    mRecord = nullptr;
    mThisInfo = kNoInformation;
}

// The record is made under the neutral side 0, whichever side owns the object.
void AIObjectShared::init() {
    AIObject::init();
    createInformation(0);
}

// The side is only checked for its range. The record is the same for everybody, always real and
// made for side 0.
uint32_t AIObjectShared::createInformation(double time, int side) {
    if (!sideInRange(side, kSharedPath, 120)) return kNoInformation;
    tableChanged();
    if (informationManager == nullptr) return kNoInformation;
    if (resolve(mThisInfo) != nullptr) return mThisInfo;
    Information* record = makeRecord(time, 0, true);
    if (record == nullptr || !store(mThisInfo, mRecord, record)) return kNoInformation;
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr)
            if (InformationPlugIn* made = plugIn->createInformationPlugIn(mThisInfo, true)) record->addPlugIn(made);
    if (isPrimary()) {
        // Filed once, in the neutral grid, however many sides ask for it.
        if (IAIInformationGrid* neutral = grid(0)) neutral->addInfo(mThisInfo);
        mInGrid = true;
    }
    return mThisInfo;
}

uint32_t AIObjectShared::getInformation(int side) {
    if (!sideInRange(side, kSharedPath, 140)) return kNoInformation;
    tableChanged();
    if (resolve(mThisInfo) == nullptr) createInformation(side);
    return mThisInfo;
}

// Follows the same rules as for real objects: the serial is compared without clearing anything,
// and a null record is refused.
uint32_t AIObjectShared::getHandle(const Information* record) const {
    if (record == nullptr || mTable != (informationManager != nullptr ? informationManager->getSerial() : 0))
        return kNoInformation;
    return resolve(mThisInfo) == record ? mThisInfo : kNoInformation;
}

// Naming one side removes the record for all of them, since there is no other.
void AIObjectShared::deleteInformation(int side) {
    if (!sideInRange(side, kSharedPath, 160)) return;
    deleteAllInformation();
}

void AIObjectShared::deleteAllInformation() {
    if (tableChanged() || mThisInfo == kNoInformation) return;
    // The grid is left out when removeFromGrid has already taken the handle from it.
    if (mInGrid && isPrimary())
        if (IAIInformationGrid* neutral = grid(0)) neutral->removeInfo(mThisInfo);
    destroy(mThisInfo, mRecord);
    mThisInfo = kNoInformation;
}

// No record moves here, because the shared one is not tied to the own side.
bool AIObjectShared::changeOwnSide(int newSide) {
    if (newSide == mSide) return false;
    if (!sideInRange(newSide, kSharedPath, 190)) return false;
    mSide = newSide;
    resetPossessionTime();
    return true;
}

void AIObjectShared::setSide(int side) { changeOwnSide(side); }

// ---- Primaries: the whole object, in the grids --------------------------------------------------

void SecondaryList::remove(AIObject* secondary) {
    mSecondaries.erase(std::remove(mSecondaries.begin(), mSecondaries.end(), secondary), mSecondaries.end());
}

namespace {

// Links the secondary parts of a primary's world object: the walk visits an object, then walks
// its next sibling, then its first child (depth first, siblings before children), and stops at
// every object whose AI object is a primary, whose later siblings and children it does not visit.
template <class Primary>
void linkPartsFrom(Primary* primary, zarn::world::IObject* object) {
    if (object == nullptr) return;
    if (auto* part = dynamic_cast<AIObject*>(object->getAIObject())) {
        if (part->isPrimary()) return;
        // Done before the part is entered in the new list: setPrimaryObject makes it leave its
        // previous primary but does not enter it with the new one.
        part->setPrimaryObject(primary);
        primary->registrateSecondaryPosition(part);
    }
    // Objects without an AI object do not end the walk, so parts below them are found as well.
    linkPartsFrom(primary, object->getNextSibling());
    linkPartsFrom(primary, object->getChild());
}

}  // namespace

// Starts at the neighbours and children rather than at the object itself, because the walk would
// stop at once at this primary.
template <class Base>
void AIObjectPrimary<Base>::init() {
    Base::init();
    if (this->mObject == nullptr) return;
    linkPartsFrom(this, this->mObject->getNextSibling());
    linkPartsFrom(this, this->mObject->getChild());
}

// A part told to change side tells its primary in turn. That second call finds mSide already
// equal, gets false from changeOwnSide and ends here, which stops the two from calling each other
// for ever.
template <class Base>
void AIObjectPrimary<Base>::setSide(int side) {
    if (!this->changeOwnSide(side)) return;
    // A copy: a part may leave the list while it changes.
    const std::vector<AIObject*> parts = mSecondaries.all();
    for (AIObject* part : parts) part->setSide(side);
}

// Leaves no part with a pointer to a primary that is gone. Each part calls back to leave the list,
// so the loop runs over what take() hands out and not over the live list.
template <class Base>
AIObjectPrimary<Base>::~AIObjectPrimary() {
    for (AIObject* part : mSecondaries.take()) part->setPrimaryObject(nullptr);
}

// The member bodies stand in a source file, so the two bases in use have to be instantiated here
// for other sources to link against them.
template class AIObjectPrimary<AIObjectReal>;
template class AIObjectPrimary<AIObjectShared>;

// Hides the own side's record from grid searches but keeps it and its handle. What other sides
// know stays in their grids. mInGrid makes a second call do nothing, and reInsertInGrid is the
// counterpart.
void AIObjectPrimaryReal::removeFromGrid() {
    if (tableChanged()) return;
    if (!sideInRange(mSide, kRealPath, 420) || maiThisInfo[mSide] == kNoInformation || !mInGrid) return;
    if (IAIInformationGrid* sideGrid = grid(mSide)) sideGrid->removeInfo(maiThisInfo[mSide]);
    mInGrid = false;
}

void AIObjectPrimaryReal::reInsertInGrid() {
    if (tableChanged()) return;
    // A record already filed is not filed again.
    if (!sideInRange(mSide, kRealPath, 428) || maiThisInfo[mSide] == kNoInformation || mInGrid) return;
    if (IAIInformationGrid* sideGrid = grid(mSide)) sideGrid->addInfo(maiThisInfo[mSide]);
    mInGrid = true;
}

// The one record lies in the neutral grid, so this hides the object from searches there for all
// sides alike.
void AIObjectPrimaryShared::removeFromGrid() {
    if (tableChanged() || mThisInfo == kNoInformation || !mInGrid) return;
    if (IAIInformationGrid* neutral = grid(0)) neutral->removeInfo(mThisInfo);
    mInGrid = false;
}

void AIObjectPrimaryShared::reInsertInGrid() {
    if (tableChanged() || mThisInfo == kNoInformation || mInGrid) return;
    if (IAIInformationGrid* neutral = grid(0)) neutral->addInfo(mThisInfo);
    mInGrid = true;
}

void AIObjectPrimaryReal::positionChanged() {
    // tableChanged comes first because it also clears the handles and mInGrid, which the rest of
    // the test reads. Only the live record moves with the object; the known ones of other sides
    // are not filed anew.
    if (!tableChanged() && mSide > 0 && mSide <= kMaxSide && maiThisInfo[mSide] != kNoInformation && mInGrid)
        if (IAIInformationGrid* sideGrid = grid(mSide)) sideGrid->updatePosition(maiThisInfo[mSide]);
    AIObject::positionChanged();
}

// Grid first, then the plug-ins, as for real primaries.
void AIObjectPrimaryShared::positionChanged() {
    if (!tableChanged() && mThisInfo != kNoInformation && mInGrid)
        if (IAIInformationGrid* neutral = grid(0)) neutral->updatePosition(mThisInfo);
    AIObject::positionChanged();
}

// Takes the handles out of the grids before their records go. The entries are cleared on the way,
// so the base destructor finds nothing left to release.
AIObjectPrimaryReal::~AIObjectPrimaryReal() {
    if (!tableChanged()) {
        for (int side = 0; side <= lastSide(); ++side) {
            const uint32_t handle = maiThisInfo[side];
            if (handle == kNoInformation) continue;
            if (IAIInformationGrid* sideGrid = grid(side)) {
                if (side != mSide)
                    sideGrid->safeRemoveInfo(handle, nullptr);
                else if (mInGrid)
                    sideGrid->removeInfo(handle);
            }
            destroy(handle, mRecords[side]);
            maiThisInfo[side] = kNoInformation;
        }
    }
}

AIObjectPrimaryShared::~AIObjectPrimaryShared() {
    if (!tableChanged() && mThisInfo != kNoInformation) {
        if (mInGrid)
            if (IAIInformationGrid* neutral = grid(0)) neutral->removeInfo(mThisInfo);
        // Follows the removal from the grid, and the cleared handle keeps the base destructor from
        // releasing it again.
        destroy(mThisInfo, mRecord);
        mThisInfo = kNoInformation;
    }
}

// ---- Secondaries: parts of a primary --------------------------------------------------------------

namespace {

// Lets a secondary leave its primary's list (either primary kind).
void leavePrimary(AIObject* primary, AIObject* part) {
    if (auto* real = dynamic_cast<AIObjectPrimary<AIObjectReal>*>(primary))
        real->forgetSecondary(part);
    else if (auto* shared = dynamic_cast<AIObjectPrimary<AIObjectShared>*>(primary))
        shared->forgetSecondary(part);
}

// The plug-ins of a secondary's record: the linked kinds (cover and physical) from the primary's
// plug-ins, describing the primary's record for the side; the others from its own.
void addPartPlugIns(uint32_t handle, Information* record, bool real,
                    const std::array<std::unique_ptr<AIObjectPlugIn>, AOKNumberOfKinds>& own, AIObject* primary,
                    uint32_t primaryHandle) {
    // For a part with a cover and a physical kind, both come from the vehicle: a turret, say, then
    // answers with the health of the whole. A part without a primary gets no plug-in of these
    // kinds.
    for (int kind = 0; kind < AOKNumberOfKinds; ++kind) {
        InformationPlugIn* made = nullptr;
        if (AIObject::isLinked(static_cast<AIObjectFlags>(kind))) {
            AIObjectPlugIn* theirs = primary != nullptr ? primary->getPlugIn(kind) : nullptr;
            // The plug-in is made for the part's handle but told to describe the primary's record.
            // The physical queries then reach the primary's body through described().
            if (theirs != nullptr && (made = theirs->createInformationPlugIn(handle, real)) != nullptr)
                made->describe(primaryHandle);
        } else if (own[static_cast<size_t>(kind)] != nullptr) {
            made = own[static_cast<size_t>(kind)]->createInformationPlugIn(handle, real);
        }
        if (made != nullptr) record->addPlugIn(made);
    }
}

}  // namespace

// Leaves the old primary's list while mPrimary still names it. Entering the new list is left to
// the caller, as linkPartsFrom does with registrateSecondaryPosition. Null just unlinks the part.
template <class Base>
void AIObjectSecondary<Base>::setPrimaryObject(AIObject* primary) {
    if (primary == mPrimary) return;
    if (mPrimary != nullptr) leavePrimary(mPrimary, this);
    mPrimary = primary;
}

// Any part can start the change for the whole vehicle. If one of two parts goes from side 1 to 2,
// it tells the primary, which changes and tells both parts. The first is done already, the second
// changes, and its call back to the primary ends at once.
template <class Base>
void AIObjectSecondary<Base>::setSide(int side) {
    if (!this->changeOwnSide(side)) return;
    if (mPrimary != nullptr) mPrimary->setSide(side);
}

// Otherwise the primary would keep a pointer to a deleted part and use it at its next change of
// side.
template <class Base>
AIObjectSecondary<Base>::~AIObjectSecondary() {
    if (mPrimary != nullptr) leavePrimary(mPrimary, this);
}

template class AIObjectSecondary<AIObjectReal>;
template class AIObjectSecondary<AIObjectShared>;

// Differs from the version of other real objects in three ways: the record is not filed in a grid,
// linked plug-ins come from the primary, and a new handle is registered rather than the old one
// used again.
uint32_t AIObjectSecondaryReal::createInformation(double time, int side) {
    if (!sideInRange(side, kRealPath, 470)) return kNoInformation;
    Information* record = nullptr;
    if (!startRecord(time, side, record)) return maiThisInfo[side];
    const bool real = side == mSide;
    uint32_t& handle = maiThisInfo[side];
    // A new handle takes the place of the old entry, whose slot is let go.
    Information* none = nullptr;
    // The entry has no record at this point, so with an empty slot this only unregisters the
    // number. A record left in mRecords is deleted by store.
    destroy(handle, none);
    handle = kNoInformation;
    if (!store(handle, mRecords[side], record)) return kNoInformation;
    // A part not linked to a vehicle (yet) builds its record from its own plug-ins alone.
    const uint32_t primaryHandle = mPrimary != nullptr ? mPrimary->getInformation(side) : kNoInformation;
    if (mPrimary != nullptr && resolve(primaryHandle) == nullptr)
        reportAIAssertion("AIKnowledge/AIObjectSecondaryReal", 95, "primaryInfo != __null",
                          "Primary object did not have information.");
    // Runs even after the report above. The linked plug-ins then describe a handle without a
    // record.
    addPartPlugIns(handle, record, real, mPlugIns, mPrimary, primaryHandle);
    record->setTime(static_cast<float>(time));
    return handle;
}

// Answers with the existing record whichever side asks. The side matters only for the primary,
// which may keep a record per side.
uint32_t AIObjectSecondaryShared::createInformation(double time, int side) {
    if (!sideInRange(side, kSharedPath, 480)) return kNoInformation;
    tableChanged();
    if (informationManager == nullptr) return kNoInformation;
    if (resolve(mThisInfo) != nullptr) return mThisInfo;
    Information* record = makeRecord(time, 0, true);
    if (record == nullptr) return kNoInformation;
    const uint32_t primaryHandle = mPrimary != nullptr ? mPrimary->getInformation(side) : kNoInformation;
    if (mPrimary != nullptr && resolve(primaryHandle) == nullptr)
        reportAIAssertion("AIKnowledge/AIObjectSecondaryShared", 80, "primaryInfo != __null",
                          "Primary object did not have information.");
    Information* none = nullptr;
    // Gives back a number that names no record any more, so that store registers a fresh one.
    destroy(mThisInfo, none);
    mThisInfo = kNoInformation;
    if (!store(mThisInfo, mRecord, record)) return kNoInformation;
    addPartPlugIns(mThisInfo, record, true, mPlugIns, mPrimary, primaryHandle);
    return mThisInfo;
}

// Releases the records while the part still has its primary. The link is undone afterwards, by the
// base destructor.
AIObjectSecondaryReal::~AIObjectSecondaryReal() { releaseAllRecords(); }

// Nothing to take out of a grid, since parts are not filed. Clearing the handle leaves the base
// destructor nothing to release.
AIObjectSecondaryShared::~AIObjectSecondaryShared() {
    if (!tableChanged() && mThisInfo != kNoInformation) {
        destroy(mThisInfo, mRecord);
        mThisInfo = kNoInformation;
    }
}

}  // namespace vosk::qv::ai
