/*
 * Keeps the ghosts of one connection: which networked objects the other end is to know, and which
 * state bits each ghost still owes it. recordChanges stamps a frame's changes with a serial in
 * tables shared by the managers, so it has to run before update, which folds those changes into
 * the ghosts' masks and queues ghosts by accumulated priority. Sent packets wait in save lists
 * until handlePacketStatus drops them or puts lost bits back. On the client, processReceivedPacket
 * reads the control object's correction first and then the ghost records, which update objects or
 * switch them off.
 */
#include "REZudizUruruz/GhostManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/DescriptorObjects.h"
#include "REZudizUruruz/IGameClient.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::qv {

using zarn::Pos3;
using zarn::Vec3;
using zarn::io::BaseLineData;
using zarn::io::BitStream;
using zarn::io::BSPosition;
using zarn::io::INetworkable;
using zarn::io::INetworkableObject;
using zarn::io::NetworkableDescriptor;
using zarn::io::NetworkableStateMask;
using zarn::world::IObject;

namespace {

constexpr const char* kSource = "REZudizUruruz/GhostManager";
constexpr int kMaxMasks = NetworkableStateMask::kMaxMasks;
constexpr uint32_t kObjectDisabled = 0x1;
// An id is a uint16_t, so 65536 entries cover its whole range and the tables can be indexed
// without a bounds check.
constexpr size_t kNetworkIds = 65536;  // the tables by network id

// Blocks per chunk of the three pools.
constexpr int kGhostBlocks = 65536;
constexpr int kSaveBufferBlocks = 65536;
constexpr int kSaveListBlocks = 2048;

// The chunk size is worked out in int. With 65536 blocks a block has to stay under 32768 bytes,
// since 65536 * 32768 is 2^31, one more than a 32-bit int can hold.
template <class T>
void makePool(zarn::IMemoryPool*& pool, int blocks) {
    if (pool != nullptr) return;  // blocks in use belong to the pool there is
    const size_t block = zarn::alignedBlockSize(sizeof(T), sizeof(void*));
    pool = zarn::createMemoryPoolOrStandard(static_cast<int>(sizeof(T)), static_cast<int>(block) * blocks, false);
}

// Without a pool this returns null, so initMemoryPools has to run before the first ghost or save
// entry is made.
void* poolAlloc(zarn::IMemoryPool* pool, size_t size) {
    if (pool == nullptr) {
        zarn::streamError() << "mem err";
        return nullptr;
    }
    return pool->alloc(size);
}

void poolFree(zarn::IMemoryPool* pool, void* block) {
    if (block == nullptr) return;
    if (pool == nullptr) {
        zarn::streamError() << "mem err";
        return;
    }
    pool->free(block);
}

void reportAssert(int line, const char* expression, const char* message) {
    zarn::Debug report(zarn::DTAssert, kSource, line, expression);
    report << message;
}

bool allZero(const NetworkableStateMask& m) { return !zarn::io::anyMaskBit(m.masks); }

// Switches a world object on or off on a client: its disabled flag. A part hanging below another
// object is left alone unless it is a player-control object.
void switchObject(IObject* object, bool on) {
    if (object == nullptr) return;
    if (object->getParent() != nullptr && object->queryInterface(zarn::world::IID_IPlayerControlObject) == nullptr)
        return;
    // updateFlags takes the bits to set first and the bits to clear second, so switching on clears
    // the disabled bit.
    if (on)
        object->updateFlags(0, kObjectDisabled);
    else
        object->updateFlags(kObjectDisabled, 0);
}

bool finite3(const float v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

// ---- Pools ----------------------------------------------------------------------------------------

zarn::IMemoryPool* GhostObject::mMemoryPool = nullptr;
zarn::IMemoryPool* GhostManager::GhostSaveBufferEntry::mMemoryPool = nullptr;
zarn::IMemoryPool* GhostManager::SaveListEntry::mMemoryPool = nullptr;
unsigned GhostManager::m_numDeltasPerBaseLine = 5;

void GhostObject::initMemory() { makePool<GhostObject>(mMemoryPool, kGhostBlocks); }
// Because this operator new is noexcept, a null from the pool makes the new expression yield null
// without running the constructor. That is why ghostNewObject can test its result.
void* GhostObject::operator new(size_t size) noexcept { return poolAlloc(mMemoryPool, size); }
void GhostObject::operator delete(void* block) noexcept { poolFree(mMemoryPool, block); }

void GhostManager::GhostSaveBufferEntry::initMemory() {
    makePool<GhostSaveBufferEntry>(mMemoryPool, kSaveBufferBlocks);
}
void* GhostManager::GhostSaveBufferEntry::operator new(size_t size) noexcept { return poolAlloc(mMemoryPool, size); }
void GhostManager::GhostSaveBufferEntry::operator delete(void* block) noexcept { poolFree(mMemoryPool, block); }

void GhostManager::SaveListEntry::initMemory() { makePool<SaveListEntry>(mMemoryPool, kSaveListBlocks); }
void* GhostManager::SaveListEntry::operator new(size_t size) noexcept { return poolAlloc(mMemoryPool, size); }
void GhostManager::SaveListEntry::operator delete(void* block) noexcept { poolFree(mMemoryPool, block); }

// Calling this again does no harm, as makePool keeps a pool that already exists.
void GhostManager::initMemoryPools() {
    GhostObject::initMemory();
    GhostSaveBufferEntry::initMemory();
    SaveListEntry::initMemory();
}

// ---- Life -----------------------------------------------------------------------------------------

GhostManager::GhostManager(Side side) : mSide(side), mMarkedSerial(sChangeSerial) {
    // If the allocation fails, mBaseLines stays null, and readControlObjectState then passes over
    // the control state as it does for an object it does not know.
    mBaseLines = new (std::nothrow) BaseLineData[kBaseLineSlots];
    if (mBaseLines == nullptr) zarn::formatError("Failed to allocate baseLine date");
}

// Every ghost goes, static ones too, and every packet still waiting for its outcome.
GhostManager::~GhostManager() {
    reset();
    while (GhostObject* g = mGhosts.first()) deleteGhost(g);
    // releaseSaveList moves lists and entries to the spares, so this loop has to come before the
    // two that delete the spares. The other way round, what it hands back would never be freed.
    for (SaveListEntry* list : mSaveLists) releaseSaveList(list);
    mSaveLists.clear();
    for (SaveListEntry* list : mSpareLists) delete list;
    while (GhostSaveBufferEntry* e = mSpareEntries) {
        mSpareEntries = e->next;
        delete e;
    }
    delete[] mBaseLines;
}

// Hands a packet's whole chain back in one splice, without walking it: entries A, B in front of a
// spare C become A, B, C. This relies on list->last being the end of the chain. The emptied list
// itself is kept for takeSaveList.
void GhostManager::releaseSaveList(SaveListEntry* list) {
    if (list == nullptr) return;
    if (list->first != nullptr) {
        list->last->next = mSpareEntries;
        mSpareEntries = list->first;
    }
    list->first = list->last = nullptr;
    mSpareLists.push_back(list);
}

// A reused list is set back to its defaults, so the caller cannot tell it from a new one. The
// result is null when the pool has no block to give.
GhostManager::SaveListEntry* GhostManager::takeSaveList() {
    if (mSpareLists.empty()) return new SaveListEntry();
    SaveListEntry* list = mSpareLists.back();
    mSpareLists.pop_back();
    *list = SaveListEntry();
    return list;
}

// ---- Ghost ids ------------------------------------------------------------------------------------

int GhostManager::assignGhostId() {
    // The free list is filled on the first request, with the ids from 0 to kMaxGhostIds - 1 in
    // rising order.
    if (!mGhostIdsInitialised) {
        for (int id = 0; id < kMaxGhostIds; ++id) mFreeGhostIds.push_back(static_cast<uint16_t>(id));
        mGhostIdsInitialised = true;
    }
    if (mFreeGhostIds.empty()) {
        zarn::formatError("Out of ghost ids");
        return -1;
    }
    // Ids leave at the front and come back at the back, so a freed id rests until the ids queued
    // before it are used up. Save entries name their ghost by this id, so quick reuse would mix up
    // old and new ghosts.
    const uint16_t id = mFreeGhostIds.front();
    mFreeGhostIds.pop_front();
    return id;
}

// The id must be in use. Handing one back twice would later give two ghosts the same id.
void GhostManager::freeGhostId(int id) { mFreeGhostIds.push_back(static_cast<uint16_t>(id)); }

// The ghost is taken out of the scope links and the table while its fields can still be read, and
// its memory goes last. The count in sIdGhosts covers the ghosts of all managers and tells
// recordChanges whether an object's changes matter to anyone.
void GhostManager::deleteGhost(GhostObject* ghost) {
    unlinkScoped(ghost);
    freeGhostId(ghost->ghostId);
    mGhosts.erase(ghost);
    --sIdGhosts[ghost->networkableId];  // made with the ghost
    delete ghost;
}

// ---- Scoping --------------------------------------------------------------------------------------

void GhostManager::ghostNewObject(NetworkableDescriptor* d, GhostObject* existing, float priority, bool keepHigher) {
    const uint16_t networkableId = d->mId;
    if (GhostObject* g = existing) {
        // The id went to another object while the old one's removal waited: the ghost now
        // stands for the new object, whose whole state is still to be sent.
        unlinkScoped(g);
        g->descriptor = d;
        // The mask below owes the whole state, so changes up to the current serial need no
        // folding; later ones are added from here on.
        g->foldedSerial = sChangeSerial;
        std::fill(std::begin(g->dirtyMask.masks), std::end(g->dirtyMask.masks), 0xFFFFFFFFu);
        // The count is capped at the number of mask words, so loops over count stay inside the
        // array.
        g->dirtyMask.count = static_cast<int32_t>(std::min(d->mProperties.size(), static_cast<size_t>(kMaxMasks)));
        mGhosts.mark(g);
        offerGhost(*g, priority, keepHigher);
        return;
    }
    auto* g = new GhostObject();
    if (g == nullptr) {
        reportAssert(__LINE__, "ghostObject", "Failed to alloc ghostObject");
        return;
    }
    // The id is taken before the ghost enters the table, so on failure a plain delete is enough
    // and neither the table nor the counts need undoing.
    const int id = assignGhostId();
    if (id < 0) {
        delete g;
        return;
    }
    g->ghostId = static_cast<uint16_t>(id);
    g->networkableId = networkableId;
    g->action = GAUpdate;
    g->priority = kTopPriority;
    g->accumulatedPriority = 0.0f;
    g->descriptor = d;
    g->foldedSerial = sChangeSerial;
    std::fill(std::begin(g->dirtyMask.masks), std::end(g->dirtyMask.masks), 0xFFFFFFFFu);
    size_t groups = d->mProperties.size();
    if (groups > static_cast<size_t>(kMaxMasks)) {
        zarn::streamError() << "To many statemasks";
        groups = kMaxMasks;
    }
    g->dirtyMask.count = static_cast<int32_t>(groups);
    // For a new ghost the given priority counts only by its sign: -1 makes it static, 0 or more
    // does not. The ghost itself starts at kTopPriority either way.
    g->isStatic = priority < 0.0f;
    // A world object is held back until the client may receive it, unless its info forces it.
    g->sendable = true;
    INetworkable* c = descriptorComponent(d);
    if (networkableObjectOf(c) != nullptr && !mGhostables.contains(networkableId)) {
        const zarn::io::INetworkableInfo* info = c->getNetworkableInfo();
        if (info == nullptr || !info->getForceNetworkableId()) g->sendable = false;
    }
    mGhosts.insert(g);
    mGhosts.mark(g);
    // The table is made with the first ghost of any manager. Until then recordChanges finds it
    // null and records no changes.
    if (sIdGhosts == nullptr) sIdGhosts = std::make_unique<uint16_t[]>(kNetworkIds);
    ++sIdGhosts[networkableId];
}

void GhostManager::removeGhostObject(NetworkableDescriptor* d) {
    if (d == nullptr) return;
    if (GhostObject* g = mGhosts.byNetworkId(d->mId)) removeGhostObject(g);
}

// The ghost is settled first, so that a reset still pending is not applied later over the removal
// set here. It stays in the table until deleteGhost takes it out.
void GhostManager::removeGhostObject(GhostObject* ghost) {
    if (ghost == nullptr) return;
    mGhosts.settle(ghost);
    ghost->priority = kTopPriority;
    ghost->action = GARemove;
    mGhosts.addRemoval(ghost);
    mGhosts.mark(ghost);
}

// A ghost whose removal is still waiting counts as ghosted, because it is still in the table.
bool GhostManager::isGhosted(const NetworkableDescriptor* d) const {
    return d != nullptr && mGhosts.byNetworkId(d->mId) != nullptr;
}

// Settling before the return lets the caller see the ghost as the last reset left it, not as it
// was before.
const GhostObject* GhostManager::findGhost(uint16_t networkableId) {
    GhostObject* g = mGhosts.byNetworkId(networkableId);
    if (g != nullptr) settle(g);
    return g;
}

// No ghost is rewritten here. Each takes the reset when it is next settled or in the walk of
// update, unless it was offered again before that.
void GhostManager::resetGhostStates() { mGhosts.unsettleAll(); }

// Leaves sChangedIds newest first, with sIdsChangedAfter telling how long a prefix a manager
// needs. Say serial 10 brings id 5, while id 7 changed at 9 and id 3 at 7, both above the floor.
// The list becomes 5, 7, 3 and the counts 1, 2, 2, 3. A manager that last marked at 8 reads index
// 10 - 1 - 8 = 1 and marks two ids, 5 and 7.
uint32_t GhostManager::recordChanges(const StateMaskList& changes) {
    if (sIdChangeSerials == nullptr) sIdChangeSerials = std::make_unique<uint32_t[]>(kNetworkIds);
    uint32_t* const serials = sIdChangeSerials.get();
    const uint32_t serial = ++sChangeSerial;
    sFreshIds.clear();
    const uint16_t* const ghosted = sIdGhosts.get();
    if (ghosted != nullptr)
        for (const StateChange& change : changes) {
            // Changes of an object without a ghost can be dropped, because a ghost made later
            // starts with all mask bits set and so owes the whole state anyway.
            if (change.descriptor == nullptr || ghosted[change.id] == 0) continue;
            change.descriptor->mChanges.record(change.mask.masks, serial);
            // An id that comes twice in one frame has both masks recorded but is listed once,
            // since its serial already matches the second time.
            if (serials[change.id] != serial) {
                serials[change.id] = serial;
                sFreshIds.push_back(change.id);
            }
        }
    // The ids changed before this frame follow, newest first, while they are among the kept; the
    // count of those changed after each kept serial is taken on the way.
    const uint32_t floor = serial > kKeptChangeSerials ? serial - kKeptChangeSerials : 0;
    uint32_t back = 0;  // sIdsChangedAfter[back] is the count of the ids changed after serial - 1 - back
    for (const uint16_t id : sChangedIds) {
        // The list runs from newest to oldest, so the first id at or below the floor ends the
        // walk: the rest are older still.
        if (serials[id] <= floor) break;
        // This id changed again in this frame and already stands at the front of the new list.
        if (serials[id] == serial) continue;
        for (; back < serial - serials[id]; ++back) sIdsChangedAfter[back] = static_cast<uint32_t>(sFreshIds.size());
        sFreshIds.push_back(id);
    }
    // The remaining older serials have no further ids behind them, so they share the full count.
    for (; back < kKeptChangeSerials; ++back) sIdsChangedAfter[back] = static_cast<uint32_t>(sFreshIds.size());
    sChangedIds.swap(sFreshIds);
    // The floor never goes down. A manager that last marked below it cannot rely on the list any
    // more, and update marks all its ghosts instead.
    sChangedFloor = std::max(sChangedFloor, floor);
    return serial;
}

void GhostManager::update(uint32_t tick) {
    mGhostQueue.clear();
    mTick = tick;
    // Ticks become seconds: at 30 ticks a second, tick 90 is 3.0.
    mTime = static_cast<double>(tick) / zarn::g_simulationFps;
    // A manager exactly at the floor can still use the list, as its index is then the last one,
    // kKeptChangeSerials - 1. If no serial has passed since the last marking, there is nothing to
    // mark.
    if (mMarkedSerial < sChangedFloor)
        mGhosts.markAll();
    else if (mMarkedSerial != sChangeSerial)
        mGhosts.markNetworkIds(sChangedIds.data(), sIdsChangedAfter[sChangeSerial - 1 - mMarkedSerial]);
    mMarkedSerial = sChangeSerial;
    // Only a marked ghost can have something to send: one that changed or owes bits, and one that
    // the last reset made a removal; an update's mask is what it owes plus what its object changed
    // since its last fold. A ghost offered again since the reset and unchanged is not visited; one
    // that did not take the reset takes it in the walk, before the visits of its word's ghosts.
    const uint32_t serial = sChangeSerial;
    // The visit makes no call, so that what it holds stays in registers: the ghosts whose object
    // changed before the recent records keep their fold serial and are folded after it (whether a
    // ghost is sent and its key do not depend on its masks).
    bool olderFolds = false;
    const auto reset = [this](GhostObject* g) { takeReset(g); };
    GhostPriorityQueue::batch(mGhostQueue, mGhosts.size(), [&](auto& pushes) {  // each ghost once at most
        mGhosts.forEachMarkedAfterReset(reset, [this, serial, &pushes, &olderFolds](GhostObject* g) {
            // A removal carries no state, so its masks are left unfolded.
            if (g->action == GAUpdate) {
                using Changes = zarn::io::NetworkableChanges;
                // A ghost always stands for a descriptor (ghostNewObject).
                const Changes::RecentFold fold =
                    g->descriptor->mChanges.addRecentSince(g->foldedSerial, g->dirtyMask.masks);
                // foldedSerial stays as it was here, because foldOlderChanges needs it to know
                // from which serial to add. Setting it now would lose those changes.
                if (fold == Changes::kOlderSince) {
                    mOlderFolds[g->ghostId / 64] |= uint64_t(1) << (g->ghostId % 64);
                    olderFolds = true;
                } else {
                    g->foldedSerial = serial;
                    // Nothing is owed and nothing changed, so the ghost drops out of the marked
                    // ones until something marks it again.
                    if (fold == Changes::kNoneSince && allZero(g->dirtyMask)) return false;
                }
            }
            // A ghost held back stays marked and goes on collecting bits, but it is not queued
            // until addGhostable releases it.
            if (!g->sendable) return true;
            // Waiting raises a ghost's rank: at priority 0.5, six updates without being set back
            // add 3.0, which passes a newcomer at 2.0.
            g->accumulatedPriority += g->priority;
            pushes.push(g);
            return true;
        });
    });
    if (olderFolds) foldOlderChanges(serial);
}

// Each set bit stands for a ghost id: id 130 is bit 2 of word 2, and 2 * 64 + 2 gives 130 again.
// The exchange empties the word for the next update, and bits &= bits - 1 drops the lowest set
// bit, so the bit count is never taken of zero.
void GhostManager::foldOlderChanges(uint32_t serial) {
    for (int word = 0; word < GhostTable::kWords; ++word)
        for (uint64_t bits = std::exchange(mOlderFolds[word], 0); bits != 0; bits &= bits - 1) {
            GhostObject* g = mGhosts.byGhostId(static_cast<uint16_t>(word * 64 + __builtin_ctzll(bits)));
            g->descriptor->mChanges.addChangedSince(g->foldedSerial, g->dirtyMask.masks);
            g->foldedSerial = serial;
        }
}

bool GhostManager::updatePlayerControlObject(QVPlayer* player, int) {
    mControlPending = true;
    ActionBuffer* actions = player != nullptr ? player->getActionBuffer() : nullptr;
    // -1 stands for no action index to report.
    mActionIndex = actions != nullptr ? actions->getLastConsumedIndex() : -1;
    zarn::world::IPlayer* p = enginePlayer(player);
    IObject* vehicle = p != nullptr ? p->getVehicle() : nullptr;
    const uint16_t id = vehicle != nullptr && vehicle->getNetworkable() != nullptr
                            ? vehicle->getNetworkable()->getNetworkId()
                            : uint16_t(0);
    if (id != mControlObjectId) mAckedBaseLine = -1;  // the client holds no baseline of this object
    mControlObjectId = id;
    // An index that was already sent is not reported again: with 42 sent last, another 42 becomes
    // -1, while 43 is kept.
    if (mLastSentActionIndex != -1 && mLastSentActionIndex == mActionIndex) mActionIndex = -1;
    return true;
}

// The id is remembered even when there is no ghost yet, so that one made later starts out
// sendable. A ghost already there is marked, so the next update visits it.
void GhostManager::addGhostable(uint16_t id) {
    mGhostables.insert(id);
    if (GhostObject* g = mGhosts.byNetworkId(id)) {
        g->sendable = true;
        mGhosts.mark(g);
    }
}

// A ghost that exists keeps its sendable flag; the erased id matters for ghosts made afterwards.
void GhostManager::removeGhostable(uint16_t id) { mGhostables.erase(id); }

void GhostManager::reset() {
    // The queue was filled from the ghosts, so it is emptied before any of them can be deleted.
    mGhostQueue.clear();
    resetGhostStates();
    removeOldGhosts(true);
}

// Works in two passes, since deleteGhost changes the table that the first pass walks. Ids are
// collected first and looked up again for the deletion.
void GhostManager::removePossibleRemovals(bool all) {
    mRemoveList.clear();
    mGhosts.forEachRemoval([&](GhostObject* g) {
        settle(g);
        // A ghost that is no longer a removal after settling leaves the removal set, because the
        // visitor returns false.
        if (g->action != GARemove) return false;
        // Unless all is set, a ghost with priority still accumulated is kept for a later call.
        if (all || g->accumulatedPriority <= 0.0f) mRemoveList.push_back(g->ghostId);
        return true;
    });
    for (uint16_t id : mRemoveList) {
        GhostObject* g = mGhosts.byGhostId(id);
        if (g == nullptr) {
            zarn::formatWarning("Failed to delete ghost, not found?");
            continue;
        }
        deleteGhost(g);
    }
}

// Lists the plain priority, not the accumulated one. Static ghosts and waiting removals are left
// out, and an object without a template appears with an empty name.
GhostPrioInfoQueue& GhostManager::getGhostPrioVec() {
    mPrioInfoQueue.clear();
    mGhosts.forEach([this](GhostObject* g) {
        settle(g);
        if (g->isStatic || g->action != GAUpdate) return;
        IObject* object = componentObject(g->descriptor);
        const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
        mPrioInfoQueue.push({t != nullptr ? t->getName() : std::string(), g->priority});
    });
    return mPrioInfoQueue;
}

// Takes the oldest waiting packet, so outcomes have to arrive in the order the packets were sent,
// one call for each packet.
void GhostManager::handlePacketStatus(PacketStatus&, bool& delivered) {
    if (mSaveLists.empty()) return;
    SaveListEntry* packet = mSaveLists.front();
    if (delivered) {
        // A baseline counts as acknowledged only if it belongs to the present control object; -1
        // means the packet carried none.
        if (packet->baseLine != -1 && packet->controlObjectId == mControlObjectId) mAckedBaseLine = packet->baseLine;
    } else {
        mLostMasks.clear();
        for (GhostSaveBufferEntry* e = packet->first; e != nullptr; e = e->next) {
            // Lost state is gathered by ghost id so it can be merged back below, while a lost
            // removal is queued by network id, which does not need the ghost to exist still.
            if (e->action == GAUpdate)
                mLostMasks[e->ghostId] = e->masks;
            else if (e->action == GARemove)
                mResendQueue.push_back({GARemove, e->networkableId});
        }
        // What later packets carried again is no longer lost.
        for (size_t i = 1; i < mSaveLists.size() && !mLostMasks.empty(); ++i) {
            for (GhostSaveBufferEntry* e = mSaveLists[i]->first; e != nullptr; e = e->next) {
                if (e->action != GAUpdate) continue;
                auto lost = mLostMasks.find(e->ghostId);
                if (lost == mLostMasks.end()) continue;
                // With bits 0111 lost and 0010 carried again by a later packet, 0101 is left to
                // resend. Should that later packet be lost as well, its own call brings 0010 back.
                for (int k = 0; k < kMaxMasks; ++k) lost->second[k] &= ~e->masks[k];
            }
        }
        for (auto& [ghostId, masks] : mLostMasks) {
            GhostObject* g = mGhosts.byGhostId(ghostId);
            // The ghost may have been deleted while the packet was under way; its state then no
            // longer matters.
            if (g == nullptr) continue;
            // The reset is taken before the bits are merged, so that it cannot change the mask
            // afterwards.
            settle(g);
            for (int k = 0; k < kMaxMasks; ++k) g->dirtyMask.masks[k] |= masks[k];
            g->priority = kTopPriority;
            mGhosts.mark(g);
        }
        mLostMasks.clear();
    }
    releaseSaveList(packet);
    mSaveLists.pop_front();
}

// ---- Receiving ------------------------------------------------------------------------------------

bool GhostManager::failSection(const char* channelText) {
    // A null text leaves out the message, for callers that have already logged their own; the
    // error code is set either way.
    if (channelText != nullptr) zarn::formatWarning("%s", channelText);
    mError = SMErrBadSection;
    return false;
}

bool GhostManager::processReceivedPacket(BitStream& stream) {
    if (mSide == ServerSide) {
        // Objects travel from the server only: nothing a client sends here is applied.
        if (peerLineAllowed())
            zarn::streamWarning() << "conn " << mConnectionId << ": ghost section refused: clients send no ghosts";
        mError = SMErrBadSection;
        return false;
    }
    // The header is 41 bits long: 32 for the tick, 8 for the number of records, so at most 255,
    // and one telling whether a control object state follows.
    const uint32_t start = stream.getReadPos();
    const uint32_t tick = stream.readUInt(32);
    const uint32_t count = stream.readUInt(8);
    const bool control = stream.readBool();
    if (stream.hasError()) {
        stream.clearError();
        zarn::streamWarning() << "Failed to read GhostManagerHeader";
        mError = SMErrBadSection;
        return false;
    }
    mTick = tick;
    mTime = static_cast<double>(tick) / zarn::g_simulationFps;
    // The control state's position is read without a reference and then becomes the reference for
    // what follows, so one left from earlier data must not reach into this section.
    stream.clearReference();
    if (control) {
        readControlObjectState(&stream);
        if (stream.hasError()) {
            stream.clearError();
            zarn::streamWarning() << "Failed to read GhostManagerHeader";
            mError = SMErrBadSection;
            return false;
        }
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!readData(stream)) return failSection("Failed to receive ghostmanager");
    stream.clearReference();
    mBitsRead = static_cast<int>(stream.getReadPos() - start);
    return true;
}

// A record starts with 2 bits of action and 16 of id. An update adds a first flag and an 11-bit
// length, so its state takes at most 2047 bits.
bool GhostManager::readData(BitStream& stream) {
    const uint32_t action = stream.readUInt(2);
    const auto id = static_cast<uint16_t>(stream.readUInt(16));
    if (stream.hasError()) {
        stream.clearError();
        return failSection(nullptr);
    }
    zarn::io::NetworkManager* manager = net();
    switch (action) {
        case GAUpdate: {
            bool first = stream.readBool();
            const uint32_t length = stream.readUInt(11);
            if (stream.hasError()) {
                zarn::formatWarning("Error reading ghost size");
                stream.clearError();
                return failSection(nullptr);
            }
            NetworkableDescriptor* d = manager != nullptr ? manager->getDescriptor(id) : nullptr;
            const uint32_t left = stream.getBitSize() - stream.getReadPos();
            if (d == nullptr) {
                // An object this client does not hold: passed over by its length.
                if (length == 0 || length > left) {
                    zarn::streamDebug() << "postskip bit pos " << stream.getReadPos();
                    zarn::formatWarning("Failed to skip requested bits");
                    return failSection(nullptr);
                }
                stream.skipBits(length);
                return true;
            }
            if (length > left) {
                zarn::streamWarning() << "Ghost record of object " << id << " runs past the section";
                return failSection(nullptr);
            }
            // The object was not ghosted here until now, so it is switched on and its update is
            // treated as a first one, whatever the flag in the record says.
            if (INetworkable* c = descriptorComponent(d); c != nullptr && !c->getGhosted()) {
                switchObject(manager->getObject(id), true);
                c->setGhosted(true);
                first = true;
            }
            const uint32_t before = stream.getReadPos();
            // The descriptor came from the manager, so the manager cannot be null here. The time
            // is passed in milliseconds.
            if (!manager->setNetUpdate(stream, d, static_cast<float>(mTime * 1000.0), first) || stream.hasError()) {
                stream.clearError();
                return failSection(nullptr);
            }
            // Records follow each other without a gap, so the read has to end exactly where the
            // length says. With length 120 and 118 bits read, the next record would start two bits
            // early.
            if (stream.getReadPos() - before != length) {
                zarn::streamWarning() << "Invalid size read for object of id" << id;
                return failSection(nullptr);
            }
            return true;
        }
        case GARemove: applyRemove(id); return true;
        case GAInvalid: zarn::streamWarning() << "should not get here"; return failSection(nullptr);
        default:  // GANone: an empty record
            return true;
    }
}

// The object is not deleted, only disabled where that applies and marked as not ghosted. The next
// update for it then switches it on again as a first one.
void GhostManager::applyRemove(uint16_t id) {
    zarn::io::NetworkManager* manager = net();
    NetworkableDescriptor* d = manager != nullptr ? manager->getDescriptor(id) : nullptr;
    if (d == nullptr) return;
    INetworkable* c = descriptorComponent(d);
    if (IObject* object = manager->getObject(id)) {
        const bool root = object->getParent() == nullptr;
        INetworkableObject* part = networkableObjectOf(c);
        const int controller = part != nullptr ? part->getControllingPlayerId() : -1;
        if (controller >= 0) {
            // A player's object goes only when the player is someone else's.
            zarn::world::IPlayer* p = zarn::world::playerManager != nullptr
                                          ? zarn::world::playerManager->getPlayerFromId(controller)
                                          : nullptr;
            // If the controlling player cannot be found, the object stays on.
            if (p != nullptr && p->getIsRemote() && root) switchObject(object, false);
        } else {
            zarn::world::IPlayer* own = enginePlayer(mPlayer);
            IObject* ownVehicle = own != nullptr ? own->getVehicle() : nullptr;
            // The player's vehicle may hang below another object, so the comparison is made with
            // the root of its hierarchy.
            const IObject* ownRoot = ownVehicle != nullptr ? zarn::world::getRootParent(ownVehicle) : nullptr;
            if (root && object != ownRoot) switchObject(object, false);
        }
    }
    // The mark is cleared even when the object was left switched on, so its next update counts as
    // a first one.
    if (c != nullptr) c->setGhosted(false);
}

// A read that runs short leaves the stream failed, so that the section fails with it.
bool GhostManager::readControlObjectState(BitStream* s) {
    zarn::io::NetworkManager* manager = net();
    const uint32_t size = s->readUInt(12);
    // The announced size counts from here, after the 12-bit size field itself.
    const uint32_t start = s->getReadPos();
    // The index is sent as a sign bit and a 31-bit magnitude, so -1 arrives as true and 1.
    const bool negative = s->readBool();
    const uint32_t magnitude = s->readUInt(31);
    const int actionIndex = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    mShowHitConfirmation = s->readBool();
    s->clearReference();
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    float position[3];
    s->readCompressedVector(position, origin, 1.0f);
    // A NaN or infinite coordinate is turned into a stream error, which the check after the id
    // picks up.
    if (!s->hasError() && !finite3(position)) {
        zarn::formatWarning("Control object position is not a number");
        s->setError(BitStream::ErrOutOfRange);
    }
    s->setReference(position[0], position[1], position[2]);
    const auto id = static_cast<uint16_t>(s->readUInt(16));
    auto readError = [] {
        zarn::formatDebug("Error reading correctionData from stream");
        return false;
    };
    if (s->hasError()) return readError();

    bool changed = true;
    if (mPlayer != nullptr && !mPlayer->getIsAlive() && mPlayer->getDefaultCamera() != nullptr && manager != nullptr &&
        manager->getObject(id) == mPlayer->getDefaultCamera())
        changed = false;
    NetworkableDescriptor* d = manager != nullptr ? manager->getDescriptor(id) : nullptr;
    if (d != nullptr && mBaseLines != nullptr) {
        const bool delta = s->readBool();
        // Three bits give slots 0 to 7, so mBaseLines needs at least eight entries.
        const uint32_t slot = s->readUInt(3);
        if (s->hasError()) return readError();
        const float ms = static_cast<float>(mTime * 1000.0);
        if (delta) {
            manager->setNetUpdateDelta(*s, d, mBaseLines[slot], ms, changed);
        } else {
            // A full state is applied first and then kept in its slot as the baseline, so that
            // later deltas naming this slot build on it.
            manager->setNetUpdate(*s, d, ms, changed);
            if (!s->hasError() && !manager->getBaseLine(mBaseLines[slot], d)) {
                zarn::streamError() << "Failed to get baseLine";
                return false;
            }
        }
        if (s->hasError()) return readError();
    } else {
        // An object this client does not hold: its state is passed over by the size it gives.
        zarn::formatError("Control object not found!!! id %d", id);
        const uint32_t consumed = s->getReadPos() - start;
        // The count includes what was read since start: with size 300 and 120 bits consumed, 180
        // are skipped.
        if (size > consumed) s->skipBits(size - consumed);
        if (s->hasError()) return readError();
    }

    if (game != nullptr) {
        if (auto* client = static_cast<IGameClient*>(game->queryInterface(IID_IGameClient))) {
            const double before = zarn::WorldPref::mWorldTime;
            if (!client->handleCorrection(s, id, actionIndex, mTick, 1.0f / zarn::g_simulationFps)) return false;
            const double after = zarn::WorldPref::mWorldTime;
            // The correction is expected to leave the world time as it found it; a difference is
            // logged and otherwise changes nothing.
            if (after != before)
                zarn::formatWarning("Corrected time differs %f %f delta %f", before, after, after - before);
        }
    }
    const uint32_t consumed = s->getReadPos() - start;
    if (consumed != size) zarn::streamError() << "Size differs bits read " << consumed << " indicated size " << size;
    return true;
}

void GhostManager::printStateMask(const NetworkableStateMask& mask) {
    // Clamping keeps a negative or too large count from reading outside the mask array.
    const int groups = std::clamp(mask.count, 0, kMaxMasks);
    for (int k = 0; k < groups; ++k) zarn::formatDebug("StateMask 0x%X", mask.masks[k]);
}

}  // namespace vosk::qv
