/*
 * Keeps the spawn points in numbered groups, answers which groups and points a team can use, and
 * replicates team, activity and rough position of the groups to the clients. Points arrive by
 * setGroup followed by add, and are held both in a flat list and in their group. On the server
 * updateStateMask records the group values in a ring of snapshots and marks the changes, and
 * getNetUpdate writes the marked groups. On a client setNetUpdate reads them back and applies them
 * to the groups. Groups are matched by their place in the map, so both sides must hold the same
 * groups.
 */
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "QVSpawnSystem/Module/QVSpawnPoint.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"

namespace vosk::qv {

using namespace zarn;
using namespace zarn::world;

namespace {

// The server is recognised by the game object answering the server interface; with no game yet the
// answer is false.
bool onGameServer() { return game != nullptr && game->queryInterface(IID_IGameServer) != nullptr; }

IObject* objectOf(const ISpawnPoint* point) {
    return point != nullptr ? static_cast<IObject*>(point->queryInterface(IID_IObject)) : nullptr;
}

// One line "id<object id>" for each object of the map whose template is of the class.
std::string listByTemplateClass(const ObjectMap& objects, uint32_t classId) {
    std::string text;
    for (const auto& [id, object] : objects)
        if (templateClassOf(object) == classId) text += "id" + std::to_string(object->getId()) + "\n";
    return text;
}

// A missing terrain counts as size 0, which makes quantise return 0 and places received groups at
// the origin.
float terrainSizeX() { return geom::terrainBase != nullptr ? geom::terrainBase->getSizeX() : 0.0f; }
float terrainSizeZ() { return geom::terrainBase != nullptr ? geom::terrainBase->getSizeZ() : 0.0f; }

// The bits a stream has left to write into: to its limit when it has one, else to its buffer's end.
uint64_t roomLeft(const io::BitStream& stream) {
    // Both sizes are in bytes, and the widening to 64 bits comes before the multiplication so that
    // a large buffer can't overflow. The next line gives 0 instead of wrapping when the write
    // position is already past the limit.
    const uint64_t limit = uint64_t(stream.getByteLimit() != 0 ? stream.getByteLimit() : stream.getBufferSize()) * 8;
    return limit > stream.getWritePos() ? limit - stream.getWritePos() : 0;
}

// Shifting a 32-bit value by 32 is undefined, so a full mask is returned directly. A count of 3
// gives 7.
uint32_t lowBits(uint32_t count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u; }

}  // namespace

// ---- QVSpawnGroup -----------------------------------------------------------------------------------

bool QVSpawnGroup::getActive(bool forAI) const {
    if (!mActive) return false;
    // Off the server the flag alone decides, as it already carries the server's answer from
    // setNetUpdate.
    if (!onGameServer()) return true;
    if ((forAI && mOnlyForHuman) || (!forAI && mOnlyForAI)) return false;
    for (ISpawnPoint* point : mSpawnPoints) {
        const QVSpawnPoint* qv = getQVSpawnPoint(point);
        // One usable point is enough to open the group.
        if (qv != nullptr && qv->getActive(forAI, mTeam)) return true;
    }
    return false;
}

// Collects the usable points first and then draws one at random, so a closed point is never
// picked. It tests the points only; the group's own switch and its human or bot limits are the
// business of getActive.
ISpawnPoint* QVSpawnGroup::getSpawnPoint(bool forAI) const {
    std::vector<ISpawnPoint*> active;
    for (ISpawnPoint* point : mSpawnPoints) {
        const QVSpawnPoint* qv = getQVSpawnPoint(point);
        if (qv != nullptr && qv->getActive(forAI, mTeam)) active.push_back(point);
    }
    if (active.empty()) return nullptr;
    return active[static_cast<size_t>(std::rand()) % active.size()];
}

// The average is worked out on demand, so many moves between two reads cost one calculation. Off
// the server the stored position is returned as it is, because it comes from setNetUpdate.
const Pos3& QVSpawnGroup::getPos() {
    if (mPosDirty && onGameServer()) calcNewPos();
    return mPos;
}

void QVSpawnGroup::calcNewPos() {
    Vec3 sum(0.0f, 0.0f, 0.0f);
    for (ISpawnPoint* point : mSpawnPoints) {
        if (const IObject* object = objectOf(point)) {
            // Elements 12 to 14 of the matrix are the translation, so the absolute position is
            // summed even for a point mounted on something else.
            const Mat4& m = object->getAbsoluteTransformation();
            sum = Vec3(sum.x + m[12], sum.y + m[13], sum.z + m[14]);
        }
    }
    // Points at x 10 and 30 give 40 / 2 = 20. A single point is its own average, and an empty
    // group stays at the origin without a division by zero.
    if (mSpawnPoints.size() >= 2) {
        const float count = static_cast<float>(mSpawnPoints.size());
        sum = Vec3(sum.x / count, sum.y / count, sum.z / count);
    }
    mPos = Pos3(sum.x, sum.y, sum.z);
    mPosDirty = false;
}

void QVSpawnGroup::addSpawnPoint(ISpawnPoint* point) {
    mSpawnPoints.push_back(point);
    mPosDirty = true;
}

void QVSpawnGroup::removeSpawnPoint(const ISpawnPoint* point) {
    auto it = std::find(mSpawnPoints.begin(), mSpawnPoints.end(), point);
    if (it != mSpawnPoints.end()) mSpawnPoints.erase(it);
    mPosDirty = true;
}

// ---- The manager ------------------------------------------------------------------------------------

IBase* QVSpawnPointManager::create(uint32_t iid, IBase* outer) {
    return createNetworkable<QVSpawnPointManager>(iid, outer);
}

int32_t QVSpawnPointManager::release() {
    const int32_t count = --mRefCount;
    if (count == 0) {
        // The flag is a member, so it is copied before the destructor ends the object's life. The
        // destructor is called by hand because the memory goes back through giveComponentBlock,
        // which needs to know where it came from.
        const bool fromPool = mFromPool;
        this->~QVSpawnPointManager();
        giveComponentBlock(this, fromPool);
    }
    return count;
}

QVSpawnPointManager::~QVSpawnPointManager() {
    removeAll();
    delete[] mSnapshots;
}

IBase* QVSpawnPointManager::queryInterface(uint32_t iid) const {
    auto* self = const_cast<QVSpawnPointManager*>(this);
    // The two interfaces are separate base classes and may lie at different addresses, so each id
    // needs its own cast before the result becomes an IBase pointer. No reference is added here.
    if (iid == IID_IBase || iid == IID_ISpawnPointManager) return static_cast<ISpawnPointManager*>(self);
    if (iid == io::IID_INetworkable) return static_cast<io::INetworkable*>(self);
    return nullptr;
}

bool QVSpawnPointManager::add(ISpawnPoint* point) {
    if (point == nullptr || objectOf(point) == nullptr) return false;
    // The group is checked before either list changes, so a refused point is in neither. A caller
    // must have selected an existing group with setGroup.
    QVSpawnGroup* group = getGroupPtr();
    if (group == nullptr) return false;
    mSpawnPoints.push_back(point);
    group->addSpawnPoint(point);
    return true;
}

ISpawnPoint* QVSpawnPointManager::remove(const ISpawnPoint* point) {
    if (point == nullptr) return nullptr;
    // The point leaves its template's group and every other group that still holds it (its
    // template's group may have changed since it joined), so that no group keeps a point that is gone.
    for (auto& [id, group] : mGroups) {
        const auto& points = group.getSpawnPoints();
        if (std::find(points.begin(), points.end(), point) != points.end()) group.removeSpawnPoint(point);
    }
    auto it = std::find(mSpawnPoints.begin(), mSpawnPoints.end(), point);
    if (it == mSpawnPoints.end()) return nullptr;
    // Copied before the erase, which invalidates the iterator. It also gives the caller a
    // non-const pointer, which the argument was not.
    ISpawnPoint* removed = *it;
    mSpawnPoints.erase(it);
    return removed;
}

// Drops the groups only; the flat point list, the object spawners and the current group id stay.
// Until setGroup creates the current group again, add returns false.
void QVSpawnPointManager::removeAll() { mGroups.clear(); }

uint32_t QVSpawnPointManager::setGroup(uint32_t id) {
    // A large id is reported but still gets its group. This also holds for -1, which arrives as
    // 0xFFFFFFFF, so points without a group are collected under that id.
    if (id > 127) streamError() << "group nr out of range!";
    // An existing group is kept with its points and settings; only a new id gets a fresh group.
    mGroups.try_emplace(id);
    mCurrentGroup = id;
    return id;
}

QVSpawnGroup* QVSpawnPointManager::getGroupPtr() { return getSpawnGroup(static_cast<int>(mCurrentGroup)); }

QVSpawnGroup* QVSpawnPointManager::getSpawnGroup(int id) {
    // The cast maps a negative id the same way as the spawn point's init does, so -1 finds the
    // group stored under 0xFFFFFFFF.
    auto it = mGroups.find(static_cast<uint32_t>(id));
    return it != mGroups.end() ? &it->second : nullptr;
}

void QVSpawnPointManager::removeGroup(int id) { mGroups.erase(static_cast<uint32_t>(id)); }

void QVSpawnPointManager::makeAverageGroupPositionDirty(int id) {
    if (QVSpawnGroup* group = getSpawnGroup(id)) group->makePosDirty();
}

const std::vector<int>& QVSpawnPointManager::getGroupsForTeam(int team) {
    // The result lives in a member that is refilled here, so the returned reference shows the new
    // list after the next call. Copy it to keep it.
    mGroupsForTeam.clear();
    for (const auto& [id, group] : mGroups)
        if (group.getTeam() == team && !group.getSpawnPoints().empty()) mGroupsForTeam.push_back(static_cast<int>(id));
    return mGroupsForTeam;
}

// Looks for a group that could still be won: held by another team or none, with at least one
// point, and allowed to change team.
bool QVSpawnPointManager::canTeamGetAnySpawnGroup(int team) const {
    for (const auto& [id, group] : mGroups)
        if (group.getTeam() != team && !group.getSpawnPoints().empty() && group.getEnableToChangeTeam()) return true;
    return false;
}

// ---- Object spawners --------------------------------------------------------------------------------

void QVSpawnPointManager::addObjectSpawner(uint32_t id, IObjectSpawner* spawner) {
    mObjectSpawners[id].push_back(spawner);
}

void QVSpawnPointManager::removeObjectSpawner(IObjectSpawner* spawner) {
    if (spawner == nullptr) return;
    auto list = mObjectSpawners.find(spawner->getOSId());
    if (list == mObjectSpawners.end()) return;
    auto& spawners = list->second;
    // Spawners are compared by world object id rather than by address, and the first match goes.
    // The search covers only the list of the spawner's present id, so that id must be the one it
    // was added under.
    auto it = std::find_if(spawners.begin(), spawners.end(), [&](const IObjectSpawner* other) {
        return other != nullptr && other->getWorldObjectId() == spawner->getWorldObjectId();
    });
    if (it != spawners.end()) spawners.erase(it);
}

std::list<IObjectSpawner*>* QVSpawnPointManager::getObjectSpawner(uint32_t id) {
    auto it = mObjectSpawners.find(id);
    return it != mObjectSpawners.end() ? &it->second : nullptr;
}

// ---- Display and debugging --------------------------------------------------------------------------

void QVSpawnPointManager::showDummy(bool show) {
    // The flag is read by the constructor of QVSpawnPoint, so points made later also get the dummy
    // geometry.
    mShowDummy = show;
    showObjectSpawner(show);
    for (ISpawnPoint* point : mSpawnPoints) {
        IObject* object = objectOf(point);
        if (object == nullptr) continue;
        if (show) {
            setGeometry(object, mSPDummyGeometry);
            streamDebug() << "Setting geometry to spawnpoint";
            object->updateFlags(OFIsVisible, 0);
        } else {
            // Hiding clears the visibility flag only; the dummy geometry stays on the object.
            object->updateFlags(0, OFIsVisible);
        }
    }
}

void QVSpawnPointManager::showObjectSpawner(bool show) {
    if (objectManager == nullptr) return;
    // Walks the grid's objects without collision and not mObjectSpawners, so spawners that were
    // never added to that list are reached too.
    for (const auto& [id, object] : objectManager->getAllNoCollisionObjectsFromGrid()) {
        if (templateClassOf(object) != CID_ObjectSpawnerTemplate) continue;
        if (show) {
            setGeometry(object, mOSDummyGeometry);
            object->updateFlags(OFIsVisible, 0);
        } else {
            object->updateFlags(0, OFIsVisible);
        }
    }
}

void QVSpawnPointManager::createLines() {
    if (objectManager != nullptr) {
        for (IObject* controlPoint : objectManager->getControlPointVector()) {
            IObjectTemplate* t = controlPoint != nullptr ? controlPoint->getTemplate() : nullptr;
            const auto* kind =
                t != nullptr
                    ? static_cast<const ControlPointTemplate*>(t->queryImplementation(CID_ControlPointTemplate))
                    : nullptr;
            // Objects whose template is not a control point template are passed over, as the group
            // id can be read only from that kind.
            if (kind == nullptr) continue;
            const QVSpawnGroup* group = getSpawnGroup(kind->getSpawnGroupId());
            if (group == nullptr) continue;
            for (ISpawnPoint* point : group->getSpawnPoints())
                if (const IObject* object = objectOf(point))
                    mLines.push_back({controlPoint->getAbsolutePosition(), object->getAbsolutePosition(), 0xff0000u});
        }
    }
    // Set even when no object manager or no matching group gave a line; it records that the
    // attempt was made.
    mLinesCreated = true;
}

std::string QVSpawnPointManager::listSpawnPoints() const {
    std::string text;
    for (const ISpawnPoint* point : mSpawnPoints)
        if (const IObject* object = objectOf(point)) text += "id" + std::to_string(object->getId()) + "\n";
    return text;
}

std::string QVSpawnPointManager::listControlPoints() const {
    return objectManager != nullptr
               ? listByTemplateClass(objectManager->getAllObjectsFromGrid(), CID_ControlPointTemplate)
               : std::string();
}

std::string QVSpawnPointManager::listObjectSpawners() const {
    return objectManager != nullptr
               ? listByTemplateClass(objectManager->getAllNoCollisionObjectsFromGrid(), CID_ObjectSpawnerTemplate)
               : std::string();
}

bool QVSpawnPointManager::isAreaClear(const Pos3& position, float radius) const {
    if (objectManager == nullptr) return true;
    std::vector<IObject*> near;
    // Only objects at the top of their parent chain are gathered, so a part mounted on another
    // object is not tested by itself.
    ObjectFlagPredicator rootObjects(OFIsRootParent);
    objectManager->getObjectsFromGrid(position, radius, near, &rootObjects);
    // Objects that a player can control block the area; anything else nearby is ignored. With no
    // object manager the area counts as clear.
    for (IObject* object : near)
        if (object->queryInterface(IID_IPlayerControlObject) != nullptr) return false;
    return true;
}

// ---- Replication ------------------------------------------------------------------------------------

uint8_t QVSpawnPointManager::quantise(float value, float size) {
    // Without a size (no terrain) every place is 0; a value that is no number lies at 0 too.
    if (!(size > 0.0f)) return 0;
    if (value > size) return 255;
    if (!(value >= 0.0f)) return 0;
    // The fraction is cut off: 500 on a terrain of 1000 gives 127.5 and so 127, which setNetUpdate
    // turns back into about 498. The tests above keep the product within 0 to 255, where the
    // conversion is defined.
    return static_cast<uint8_t>(value / size * 255.0f);
}

// This count is also the width of the mask on the wire. Sender and receiver work it out for
// themselves, so a different number of groups would shift every following bit.
uint32_t QVSpawnPointManager::replicatedGroupCount() const {
    return static_cast<uint32_t>(std::min<size_t>(mGroups.size(), kMaxReplicatedGroups));
}

void QVSpawnPointManager::fillSnapshot(Snapshot& snapshot) {
    const float sizeX = terrainSizeX(), sizeZ = terrainSizeZ();
    uint32_t i = 0;
    for (auto& [id, group] : mGroups) {
        if (i == kMaxReplicatedGroups) break;
        // An entry belongs to a group by its position in the map, not by its id, so adding or
        // removing a group moves later groups to other entries.
        GroupEntry& entry = snapshot.groups[i++];
        entry.team = group.getTeam();
        // Activity is taken as seen by a human player, so a group limited to bots is sent as
        // inactive.
        entry.active = group.getActive(false) ? 1 : 0;
        const Pos3& position = group.getPos();
        entry.x = quantise(position.x, sizeX);
        entry.z = quantise(position.z, sizeZ);
    }
}

bool QVSpawnPointManager::init(void*) {
    if (mGroups.size() > kMaxReplicatedGroups)
        formatWarning("The level has %d spawn groups; only the first %d reach the clients",
                      static_cast<int>(mGroups.size()), static_cast<int>(kMaxReplicatedGroups));
    // The ring is allocated once and reused by a later init. The non-throwing new turns a lack of
    // memory into a false result.
    if (mSnapshots == nullptr) {
        mSnapshots = new (std::nothrow) Snapshot[kSampleRingSize];
        if (mSnapshots == nullptr) return false;
    }
    fillSnapshot(mSnapshots[0]);
    return true;
}

void QVSpawnPointManager::updateStateMask(unsigned int* mask) {
    if (mSnapshots == nullptr || mask == nullptr) return;
    const Snapshot& before = mSnapshots[mNewestIndex];
    // The ring advances before it is filled, so the previous record stays intact for the
    // comparison below.
    mNewestIndex = (mNewestIndex + 1) % kSampleRingSize;
    Snapshot& now = mSnapshots[mNewestIndex];
    fillSnapshot(now);
    for (uint32_t i = 0; i < replicatedGroupCount(); ++i) {
        const GroupEntry &a = before.groups[i], &b = now.groups[i];
        // Bits are added to the caller's mask and none is cleared: a change in entry 2 adds 4.
        // Positions are compared after quantising, so a move that stays within one step sends
        // nothing.
        if (a.team != b.team || a.active != b.active || a.x != b.x || a.z != b.z) *mask |= 1u << i;
    }
}

bool QVSpawnPointManager::getNetUpdate(io::BitStream& stream, io::BaseLineData*, unsigned int mask, int) {
    const uint32_t start = stream.getWritePos();
    const uint32_t count = replicatedGroupCount();
    // Bits beyond the replicated groups are dropped, because the mask field has room for count
    // bits only.
    const uint32_t sent = mask & lowBits(count);
    // The room is checked before the first bit is written, so a refused update leaves the stream
    // untouched. With 5 groups and 2 of them marked, the writes below take 5 + 2 * (4 + 1 + 8 + 8)
    // = 47 bits.
    if (mask != 0 && roomLeft(stream) < count + uint64_t(kBitsPerGroup) * uint32_t(std::popcount(sent))) return false;
    if (count != 0) stream.writeUInt(sent, count);
    if (mSnapshots != nullptr) {
        const Snapshot& values = mSnapshots[mNewestIndex];
        for (uint32_t i = 0; i < count; ++i) {
            if ((sent & (1u << i)) == 0) continue;
            const GroupEntry& entry = values.groups[i];
            // Four unsigned bits carry the team, so values from 0 to 15 arrive unchanged. The
            // order and widths of these four writes must match the reads in setNetUpdate.
            stream.writeUInt(static_cast<uint32_t>(entry.team) & 0xFu, 4);
            stream.writeUInt(entry.active, 1);
            stream.writeUInt(entry.x, 8);
            stream.writeUInt(entry.z, 8);
        }
    }
    return finishWrite(stream, start, m_bitsWrittenThisFrame);
}

void QVSpawnPointManager::setNetUpdate(io::BitStream& stream, float, bool resetHistory, io::BaseLineData*) {
    const uint32_t start = stream.getReadPos();
    if (mSnapshots == nullptr) return;  // never initialised: nothing to read into
    ReceivedRecord<Snapshot> received(*this, mSnapshots, resetHistory);
    Snapshot& values = *received;

    const uint32_t count = replicatedGroupCount();
    const uint32_t mask = count != 0 ? stream.readUInt(count) : 0;
    // The loop ends at the first read error, and the groups themselves are not touched until the
    // whole update has been read.
    for (uint32_t i = 0; i < count && !stream.hasError(); ++i) {
        if ((mask & (1u << i)) == 0) continue;
        GroupEntry& entry = values.groups[i];
        entry.team = static_cast<int32_t>(stream.readUInt(4));
        entry.active = static_cast<uint8_t>(stream.readUInt(1));
        entry.x = static_cast<uint8_t>(stream.readUInt(8));
        entry.z = static_cast<uint8_t>(stream.readUInt(8));
    }
    // Counted before the error test, so the bits of a refused update are included.
    m_bitsReadThisFrame += int(stream.getReadPos() - start);
    if (stream.hasError()) {
        // A cut-off update is not taken: its missing values would arrive as zeros.
        formatWarning("read error");
        stream.clearError();
        received.refuse();
        return;
    }
    if (mask == 0) return;
    const float sizeX = terrainSizeX(), sizeZ = terrainSizeZ();
    uint32_t i = 0;
    for (auto& [id, group] : mGroups) {
        if (i == count) break;
        const GroupEntry& entry = values.groups[i];
        // The index advances inside the test, so it stays in step with the map even for groups
        // that are skipped.
        if ((mask & (1u << i++)) == 0) continue;
        // A group with a fixed team ignores the received team but still takes activity and
        // position.
        if (group.getEnableToChangeTeam()) group.setTeam(entry.team);
        group.setActive(entry.active != 0);
        // Reverses quantise; height is not replicated and becomes 0.
        group.setPos(Pos3(sizeX * entry.x / 255.0f, 0.0f, sizeZ * entry.z / 255.0f));
    }
}

// Reading also sets the counter to 0, so a second reader in the same frame would see only what was
// added since.
int QVSpawnPointManager::getBitsWrittenThisFrame() { return std::exchange(m_bitsWrittenThisFrame, 0); }
int QVSpawnPointManager::getBitsReadThisFrame() { return std::exchange(m_bitsReadThisFrame, 0); }

// Gives null when there is no global manager and when it is of another class, which is why the
// spawn points test the result before each use.
QVSpawnPointManager* getQVSpawnPointManager() { return dynamic_cast<QVSpawnPointManager*>(spawnPointManager); }

}  // namespace vosk::qv
