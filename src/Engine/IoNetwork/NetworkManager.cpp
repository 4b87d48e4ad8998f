/*
 * Registers networkable objects under 16-bit ids and moves their state to and from bit streams.
 * Registration analyses an object's hierarchy, groups like parts into properties, and files a
 * descriptor under an id in several tables that must agree; it then announces the descriptor to
 * the current game server as a ghost, and removal undoes these steps. State is written by the
 * first component of a property and read back by every component of it, with or without a
 * baseline, so both ends must walk the properties in the same order. Alongside this stand the
 * allocation of state masks and the record of which state bits changed at which serial.
 */
#include "Engine/IoNetwork/NetworkManager.h"

#include <emmintrin.h>

#include <algorithm>
#include <iterator>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::io {

using vosk::zarn::world::IObject;
using vosk::zarn::world::IObjectTemplate;
using vosk::zarn::world::IPlayerControlObject;

NetworkManager* networkManager = nullptr;

// ---- State masks -------------------------------------------------------------------------------

namespace {

// Shared by operator new and operator delete of the masks: null means the heap, set means the
// pool.
vosk::zarn::IMemoryPool* gStateMaskPool = nullptr;

// Null both for a null object and for one that does not answer to the interface, so callers can
// use it as a plain test.
IPlayerControlObject* asPlayerControlObject(IObject* object) {
    return object ? static_cast<IPlayerControlObject*>(
                        static_cast<vosk::zarn::IBase*>(object->queryInterface(world::IID_IPlayerControlObject)))
                  : nullptr;
}

bool isWorldObject(IObject* object) { return object && object->queryInterface(world::IID_IObject) != nullptr; }

// Null when the networkable is not tied to a world object; addDescriptor and removeObject take
// that as the sign of a free-standing networkable.
IObject* ownerOf(INetworkable* n) {
    if (n == nullptr) return nullptr;
    auto* link = static_cast<INetworkableObject*>(n->queryInterface(IID_INetworkableObject));
    return link ? link->getObject() : nullptr;
}

// Never null, so the log lines can stream it without a check.
const char* templateName(IObject* object) {
    IObjectTemplate* t = object ? object->getTemplate() : nullptr;
    return t ? t->getName().c_str() : "";
}

world::IWorldGameServer* gameServer() { return world::currentGameServer(); }

}  // namespace

void NetworkableStateMask::initMemory() {
    // A repeated call keeps the first pool, since masks already taken from it must go back to it.
    if (gStateMaskPool == nullptr)
        gStateMaskPool = vosk::zarn::createMemoryPool(static_cast<int>(sizeof(NetworkableStateMask)), 0xD000, false, 0);
}

// Masks come from the pool once the network module prepared it (before the first mask is
// taken), and from the heap before that, e.g. in tools without the module.
void* NetworkableStateMask::operator new(size_t size) {
    if (gStateMaskPool == nullptr) return ::operator new(size);
    void* p = gStateMaskPool->alloc(size);
    // An operator new that is not declared noexcept must not return null: the constructor would
    // run on it. Hence the exception.
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// Chooses by whether the pool exists now, not by where p came from. That holds as long as the pool
// is created before the first mask is taken or not at all.
void NetworkableStateMask::operator delete(void* p) {
    if (p == nullptr) return;
    if (gStateMaskPool != nullptr)
        gStateMaskPool->free(p);
    else
        ::operator delete(p);
}

// ---- Change serials -----------------------------------------------------------------------------

namespace {

// One above the highest of the kMaskWords words that has a bit, 0 for none: the words' emptiness
// packed into a byte each (the last four twice), their top bits taken in one go.
int groupsInUse(const uint32_t* masks) {
    static_assert(kMaskWords == 12, "three quads of words");
    const __m128i zero = _mm_setzero_si128();
    // Gives a lane of all ones for a word that is 0, and of zeros for a word with a bit set.
    const auto empty = [&](int quad) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(masks + 4 * quad)), zero);
    };
    const __m128i high = empty(2);
    // Signed packing keeps -1 as -1 and 0 as 0, so the twelve lanes shrink to bytes 0 to 11 in
    // word order; bytes 12 to 15 merely repeat the last quad.
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(empty(0), empty(1)), _mm_packs_epi32(high, high));
    // The sign bits mark the empty words, so they are inverted to mark the used ones; the mask
    // cuts off the four repeated bytes.
    const unsigned used = ~static_cast<unsigned>(_mm_movemask_epi8(bytes)) & ((1u << kMaskWords) - 1);
    // With bits in words 0 and 5, used is 0x21, which has 26 leading zeros, and the result is 6.
    // Zero is tested first because __builtin_clz is undefined for it.
    return used != 0 ? 32 - __builtin_clz(used) : 0;
}

}  // namespace

// Notes that the bits set in the kMaskWords words of masks changed at serial. Serials must not run
// backwards: an older one than the newest record is dropped whole, and an equal one is merged into
// that record. Of the serials 5, 7, 7, 6 the third joins the second and the last is ignored.
void NetworkableChanges::record(const uint32_t* masks, uint32_t serial) {
    const int groups = groupsInUse(masks);
    if (groups == 0 || serial < mRecentSerials[0]) return;
    // The table of serials holds 32 entries a group and grows to the highest group seen: a first
    // bit in word 2 makes 3 groups and 96 entries. New entries are 0, which addChangedBits takes
    // as not changed.
    if (groups > mGroups) {
        mGroups = groups;
        mBitSerials.resize(size_t(groups) * 32, 0);
    }
    static_assert(kRecent == 3, "the recent records' ORs moved and added one by one");
    if (serial != mRecentSerials[0]) {
        // A new record: the oldest leaves the recent ones, and the ORs of the newest records move
        // one record back; the newest has no bit yet. While one group is all that ever changed,
        // the other words are 0 and stay so: its word alone moves.
        mEvicted = std::max(mEvicted, mRecentSerials[kRecent - 1]);
        // Moved from the oldest on, so that no serial is overwritten before it is copied. With 9,
        // 7, 4 kept and 12 arriving, mEvicted becomes at least 4 and the recent serials become 12,
        // 9, 7.
        mRecentSerials[2] = mRecentSerials[1];
        mRecentSerials[1] = mRecentSerials[0];
        mRecentSerials[0] = serial;
        if (mGroups == 1) {
            mNewer[2][0] = mNewer[1][0];
            mNewer[1][0] = mNewer[0][0];
            mNewer[0][0] = 0;
        } else {
            // The same order matters here: mNewer[1] has to be copied out before mNewer[0]
            // replaces it.
            std::copy(std::begin(mNewer[1]), std::end(mNewer[1]), mNewer[2]);
            std::copy(std::begin(mNewer[0]), std::end(mNewer[0]), mNewer[1]);
            std::fill(std::begin(mNewer[0]), std::end(mNewer[0]), 0u);
        }
    }
    for (int group = 0; group < groups; ++group) {
        const uint32_t bits = masks[group];
        if (bits == 0) continue;
        // mNewer[k] is the OR of the newest k + 1 records, so new bits belong in all three. After
        // records A, B, C and then D, the entries hold D, D|C and D|C|B.
        mNewer[0][group] |= bits;
        mNewer[1][group] |= bits;
        mNewer[2][group] |= bits;
        uint32_t* serials = &mBitSerials[size_t(group) * 32];
        // Clearing the lowest set bit at each turn makes the loop run once per changed bit: 0x12
        // touches entries 1 and 4 of the group.
        for (uint32_t left = bits; left != 0; left &= left - 1) serials[__builtin_ctz(left)] = serial;
        // As serials do not decrease, this is the highest serial in the group, which lets
        // addChangedBits pass over a group without looking at its 32 entries.
        mGroupSerials[group] = serial;
    }
    // A copy of word 0 of the three ORs; it has to follow the loop above, or it would miss the
    // bits just added.
    for (int k = 0; k < kRecent; ++k) mNewerFirst[k] = mNewer[k][0];
}

// ORs into masks the bits that changed after since, leaving bits already set there. A change at
// since itself does not count: with since 7, a bit of serial 7 is left out and one of serial 9 is
// added. masks must have room for mGroups words.
void NetworkableChanges::addChangedBits(uint32_t since, uint32_t* masks) const {
    for (int group = 0; group < mGroups; ++group) {
        if (mGroupSerials[group] <= since) continue;
        const uint32_t* serials = &mBitSerials[size_t(group) * 32];
        uint32_t changed = 0;
        for (int bit = 0; bit < 32; ++bit)
            if (serials[bit] > since) changed |= uint32_t(1) << bit;
        masks[group] |= changed;
    }
}

// ---- Ghost announcements -----------------------------------------------------------------------

void NetworkManager::addScopableGhost(NetworkableDescriptor* d) {
    // Without a current game server the ghost is not announced; the descriptor still stands in the
    // manager's own tables. The same goes for the two methods below.
    if (auto* server = gameServer()) server->addScopableGhost(d);
}
void NetworkManager::addStaticGhost(NetworkableDescriptor* d) {
    if (auto* server = gameServer()) server->addStaticGhost(d);
}
void NetworkManager::removeGhost(NetworkableDescriptor* d) {
    if (auto* server = gameServer()) server->removeGhost(d);
}

// ---- Ids -----------------------------------------------------------------------------------------

NetworkManager::~NetworkManager() {
    // Descriptors are deleted through this one map; the static, scopable and by-id tables point at
    // the same ones and must not delete them again.
    for (auto& [id, d] : mDescriptorMap) delete d;
}

void NetworkManager::clear() {
    mObjectMap.clear();
    mDescriptorMap.clear();
    mDescriptorsById.clear();
    mStaticDescriptors.clear();
    mScopableDescriptors.clear();
    descriptorsChanged();
    mNextId = 513;
}

// Sets the counter back to one above the highest id in use, but not below 512: a highest id of 700
// gives 701, while a highest of 300 or an empty map gives 512. It relies on the map being ordered
// by id.
void NetworkManager::regressNetworkableIds() {
    uint32_t next = mDescriptorMap.empty() ? 0 : uint32_t(mDescriptorMap.rbegin()->first) + 1;
    if (next < 512) next = 512;
    mNextId = static_cast<uint16_t>(next);
    streamWarning() << "Regressed NetworkManager currentId " << mNextId;
}

// A wanted id of 0 asks for the next automatic one. Another value is granted if no descriptor has
// it, and a result of 0 means it was refused.
uint16_t NetworkManager::assignId(uint16_t wanted) {
    if (wanted == 0) return mNextId++;
    if (mDescriptorMap.count(wanted)) {
        formatError("Duplicate descriptor detected error %d", static_cast<int>(wanted));
        return 0;
    }
    // Moves the counter past a granted id so that automatic ids do not run into it later: with the
    // counter at 520, granting 530 moves it to 531, and granting 41 leaves it alone.
    if (wanted >= mNextId) mNextId = static_cast<uint16_t>(wanted + 1);
    return wanted;
}

// ---- Registration --------------------------------------------------------------------------------

uint16_t NetworkManager::addPlayerNetworkable(world::IPlayer* player) {
    if (player == nullptr) return 0;
    auto* n = static_cast<INetworkable*>(player->queryInterface(IID_INetworkable));
    if (n == nullptr) return 0;
    // Players get odd ids derived from their own: player 0 gets 1, player 5 gets 11. An odd id
    // cannot be 0, so this never turns into a request for an automatic one.
    return addNetworkable(n, static_cast<uint16_t>(2 * player->getId() + 1));
}

uint16_t NetworkManager::addObject(IObject* object) { return addObject(object, 0); }

// Marks the template in mPreCacheMap before the analysis, so the mark stays even when the object
// turns out not to be networkable. An id of 0 lets the manager choose.
uint16_t NetworkManager::addObject(IObject* object, uint16_t id) {
    if (object == nullptr) return 0;
    if (IObjectTemplate* t = object->getTemplate()) mPreCacheMap[t->getId()] = true;
    return analyseObject(object, id);
}

uint16_t NetworkManager::addNetworkable(INetworkable* n) { return addNetworkable(n, 0); }

uint16_t NetworkManager::addNetworkable(INetworkable* n, uint16_t id) {
    if (n == nullptr) return 0;
    // A networkable tied to an object is registered through that object, so that its whole
    // hierarchy is analysed. Only a free-standing one goes on to get a descriptor here, with
    // itself as the single component of a single property.
    if (n->queryInterface(IID_INetworkableObject) != nullptr) return addObject(ownerOf(n), id);
    auto* d = new (std::nothrow) NetworkableDescriptor();
    if (d == nullptr) {
        formatError("Failed to allocate memory for networkable descriptor");
        return 0;
    }
    d->mProperties.push_back(UniqueNetProperty{{n}});
    uint16_t assigned = assignId(id);
    if (assigned == 0) formatError("Failed to assign networkID");
    addDescriptor(d, assigned);
    // Has to come after addDescriptor, which resets the flag.
    d->mIsRoot = true;
    return n->getNetworkId();
}

// Files a descriptor whose properties are already filled in; one without a first component is not
// filed. The first component of the first property stands for the whole: it receives the id, and
// its owner and base priority decide how the descriptor is filed.
void NetworkManager::addDescriptor(NetworkableDescriptor* d, uint16_t id) {
    descriptorsChanged();
    if (d == nullptr || d->mProperties.empty() || d->mProperties[0].components.empty()) return;
    INetworkable* first = d->mProperties[0].components[0];
    first->setNetworkId(id);
    d->mId = id;
    d->mIsRoot = false;
    d->mMinimumBitSize = 0;

    IObject* owner = ownerOf(first);
    if (owner != nullptr) {
        mObjectMap[id] = owner;
        const INetworkableInfo* info = first->getNetworkableInfo();
        // The order of the cases matters: a player control object keeps its own id even if it is
        // also the root of its hierarchy. Root objects and those with a forced networkable id get
        // -1.
        if (IPlayerControlObject* pco = asPlayerControlObject(owner)) {
            d->mPcoId = pco->getPcoId();
        } else if (info != nullptr && info->getForceNetworkableId()) {
            d->mPcoId = -1;
        } else if (world::getRootParent(owner) == owner) {
            d->mPcoId = -1;
        } else {
            IObject* root = const_cast<IObject*>(world::getRootParent(owner));
            streamError() << "Descriptors can only be assigned to PCO:s or RootObjects. RootObject = "
                          << templateName(root) << " Object = " << templateName(owner);
        }
        if (owner->getTemplate() != nullptr)
            streamDebug() << "Adding descriptor for object of template" << templateName(owner) << " id " << id
                          << " controlPointId " << d->mPcoId << " with " << d->mProperties.size()
                          << " Unique properties";
    }

    if (mDescriptorMap.find(id) == mDescriptorMap.end()) {
        setDescriptor(id, d);
        // The base priority's sign chooses the table. Ownerless networkables and negative
        // priorities are static ghosts; a positive priority makes a scopable ghost; a priority of
        // exactly 0 is filed as scopable but not announced to the server.
        if (owner == nullptr || first->getBasePriority() < 0.0f) {
            mStaticDescriptors[id] = d;
            addStaticGhost(d);
        } else {
            mScopableDescriptors[id] = d;
            if (first->getBasePriority() > 0.0f) addScopableGhost(d);
        }
    } else {
        formatError("Duplicate descriptor %d detected error", static_cast<int>(id));
        setDescriptor(id, d);
    }

    // Counts the first components alone, since they are the ones that write. The sum is the space
    // writeState demands before it starts: parts of 12 and 20 bits need 32 free bits. Ghost writes
    // count as shared only if each of these components agrees.
    uint32_t bits = 0;
    bool shared = true;
    for (const UniqueNetProperty& p : d->mProperties)
        if (!p.components.empty()) {
            bits += p.components[0]->getMinimumBitSize();
            shared = shared && p.components[0]->getGhostWriteShared();
        }
    d->mMinimumBitSize = bits;
    d->mGhostWritesShared = shared;
    streamDebug() << "Minimum bit size is " << bits;
}

// ---- Hierarchy analysis --------------------------------------------------------------------------

void NetworkManager::getAllPlayerControlObjects(IObject* object, std::vector<IObject*>& out) {
    // Collects depth first, a parent before its children. The order is relied on: analyseObject
    // matches the k-th entry found here with the k-th cached descriptor of the template.
    if (object == nullptr) return;
    if (asPlayerControlObject(object) != nullptr) out.push_back(object);
    for (IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling()) {
        // A child that is not a world object ends the walk through its siblings, rather than being
        // skipped.
        if (!isWorldObject(child)) break;
        getAllPlayerControlObjects(child, out);
    }
}

// Lists the networkable parts that belong to one entry, the entry itself first. The cached groups
// store positions in this list, so the walk must give the same order for each object of a
// template.
void NetworkManager::_analyseObject(IObject* object, std::vector<OBJECTINFO>& parts) {
    if (object == nullptr) return;
    if (object->getNetworkable() != nullptr) {
        IObjectTemplate* t = object->getTemplate();
        parts.push_back(OBJECTINFO{t ? t->getClassID() : 0u, object});
    }
    for (IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling()) {
        if (!isWorldObject(child)) break;
        // A nested player control object is an entry of its own and gets its own descriptor, so
        // its branch is left out. If control object R has a part A and a control object P with a
        // part B, R yields R and A, and P yields P and B.
        if (asPlayerControlObject(child) == nullptr) _analyseObject(child, parts);
    }
}

namespace {
// While this is null, rotational bundles of different templates count as different.
NetworkManager::TemplatesAlike gRotationalBundlesAlike = nullptr;
}  // namespace

// Tells whether two parts can share a property. The same template is enough, and so is having none
// on both sides; of differing templates, only two rotational bundles can match, and only when the
// installed comparison says so.
bool NetworkManager::compareProperties(const OBJECTINFO& a, const OBJECTINFO& b) {
    IObjectTemplate* ta = a.object ? a.object->getTemplate() : nullptr;
    IObjectTemplate* tb = b.object ? b.object->getTemplate() : nullptr;
    if (ta == tb) return true;
    if (ta == nullptr || tb == nullptr || a.templateClassId != b.templateClassId) return false;
    if (a.templateClassId != world::CID_RotationalBundleTemplate) return false;
    return gRotationalBundlesAlike != nullptr && gRotationalBundlesAlike(ta, tb);
}

void NetworkManager::setRotationalBundlesAlike(TemplatesAlike alike) { gRotationalBundlesAlike = alike; }

// Works in two steps: the first object of a template has its parts sorted into groups, which are
// cached under the template id; then this object's own parts are put into those groups and one
// descriptor per entry is registered. The object itself must be networkable, whatever its children
// are.
uint16_t NetworkManager::analyseObject(IObject* object, uint16_t id) {
    if (object == nullptr || object->getNetworkable() == nullptr) {
        formatDebug("Analyse failed! Objecthierarchy is not networkable");
        return 0;
    }
    IObjectTemplate* objectTemplate = object->getTemplate();
    int templateId = objectTemplate ? objectTemplate->getId() : 0;

    // The entries are the player control objects of the hierarchy, or the object itself when it
    // has none.
    auto entriesOf = [](IObject* o) {
        std::vector<IObject*> entries;
        getAllPlayerControlObjects(o, entries);
        if (entries.empty()) entries.push_back(o);
        return entries;
    };

    auto cached = mObjectDescriptors.find(templateId);
    // The cache holds positions, not pointers, so it outlives the object it was made from and
    // serves later objects of the same template.
    if (cached == mObjectDescriptors.end()) {
        ObjectDescriptor od;
        for (IObject* entry : entriesOf(object)) {
            DescDescriptor dd;  // an entry without a component keeps its place with no groups
            if (entry->getNetworkable() == nullptr) {
                streamDebug() << "PCO of template " << templateName(entry) << " is not networkable.";
                od.descriptors.push_back(dd);
                continue;
            }
            std::vector<OBJECTINFO> parts;
            _analyseObject(entry, parts);
            for (size_t i = 0; i < parts.size(); ++i) {
                IObject* part = parts[i].object;
                const INetworkableInfo* info = part->getNetworkable()->getNetworkableInfo();
                bool hasParent = part->getParent() != nullptr;
                // Projectiles attached to a parent get no place in the descriptor, nor do parts
                // below the entry that have a forced networkable id.
                if (parts[i].templateClassId == world::CID_ProjectileTemplate && hasParent) continue;
                if (info != nullptr && info->getForceNetworkableId() && part != entry && hasParent) continue;
                bool placed = false;
                // Parts alike share a property unless their info calls them unique; a part without
                // info may be grouped. For parts 0 to 3 of templates H, W, W and K the groups are
                // {0}, {1, 2} and {3}: part 1 then writes for both W parts, and both read what it
                // wrote.
                if (info == nullptr || !info->getIsUnique()) {
                    for (auto& group : dd.groups)
                        if (compareProperties(parts[group.front()], parts[i])) {
                            group.push_back(i);
                            placed = true;
                            break;
                        }
                }
                if (!placed) dd.groups.push_back({i});
            }
            od.descriptors.push_back(dd);
        }
        cached = mObjectDescriptors.emplace(templateId, od).first;
    }

    const ObjectDescriptor& od = cached->second;
    // Gathered anew from this object, since the cached analysis may come from another one; the
    // loop stops at the shorter of the two lists.
    std::vector<IObject*> entries = entriesOf(object);
    bool first = true;
    for (size_t k = 0; k < entries.size() && k < od.descriptors.size(); ++k) {
        std::vector<OBJECTINFO> parts;
        _analyseObject(entries[k], parts);
        auto* d = new (std::nothrow) NetworkableDescriptor();
        VOSK_ASSERT_MSG(d != nullptr, "Engine/IoNetwork/NetworkManager", "netDesc");
        if (d == nullptr) continue;
        for (const auto& group : od.descriptors[k].groups) {
            UniqueNetProperty property;
            // A hierarchy that differs from its template's analysis keeps only the parts it has.
            for (size_t index : group)
                if (index < parts.size() && parts[index].object->getNetworkable() != nullptr)
                    property.components.push_back(parts[index].object->getNetworkable());
            if (!property.components.empty()) d->mProperties.push_back(property);
        }
        // An entry with nothing networkable uses up no id, and first stays set, so a wanted id
        // passes to the next entry that has something.
        if (d->mProperties.empty()) {
            delete d;
            continue;
        }
        // The wanted id goes to the first descriptor and the rest take automatic ones. With 600
        // wanted, a counter not above 600 and three entries, the ids are 600, 601 and 602.
        uint16_t assigned = assignId(first ? id : 0);
        first = false;
        if (assigned == 0) formatError("Failed to assign networkID");
        addDescriptor(d, assigned);
        // Set after addDescriptor, which clears it. Descriptors of control objects further down
        // the hierarchy stay non-root.
        if (entries[k] == object) d->mIsRoot = true;
    }
    return object->getNetworkable()->getNetworkId();
}

// ---- Removal -------------------------------------------------------------------------------------

void NetworkManager::removeObject(uint16_t id) {
    NetworkableDescriptor* d = getDescriptor(id);
    if (d == nullptr) {
        formatDebug("failed to removeObject id %d", static_cast<int>(id));
        return;
    }
    formatDebug("removeObject id %d", static_cast<int>(id));
    descriptorsChanged();
    INetworkable* first =
        d->mProperties.empty() || d->mProperties[0].components.empty() ? nullptr : d->mProperties[0].components[0];
    // For a descriptor with an owner, more than the one id goes: removeDescriptors also takes the
    // control objects below that owner.
    if (IObject* owner = ownerOf(first)) {
        removeDescriptors(owner);
        return;
    }
    formatDebug("removing descriptor %d", static_cast<int>(id));
    setDescriptor(id, nullptr);
    mStaticDescriptors.erase(id);
    mScopableDescriptors.erase(id);
    // The server is told while the descriptor still exists, so the deletion comes last.
    removeGhost(d);
    delete d;
}

void NetworkManager::removeDescriptors(IObject* object) {
    descriptorsChanged();
    std::vector<IObject*> entries;
    getAllPlayerControlObjects(object, entries);
    // A null object lands here too, as a null entry that the loop passes over.
    if (entries.empty()) entries.push_back(object);
    for (IObject* entry : entries) {
        INetworkable* n = entry ? entry->getNetworkable() : nullptr;
        if (n == nullptr) {
            formatDebug("no networkable found");
            continue;
        }
        uint16_t id = n->getNetworkId();
        streamDebug() << "Removing descriptors id " << id;
        auto it = mDescriptorMap.find(id);
        // Fetched before the tables are cleared, because setDescriptor erases the map entry
        // through which the descriptor is found.
        NetworkableDescriptor* d = it == mDescriptorMap.end() ? nullptr : it->second;
        mObjectMap.erase(id);
        setDescriptor(id, nullptr);
        mStaticDescriptors.erase(id);
        mScopableDescriptors.erase(id);
        if (d != nullptr) {
            removeGhost(d);
            delete d;
        }
    }
}

IObject* NetworkManager::getObject(uint16_t id) {
    auto it = mObjectMap.find(id);
    return it == mObjectMap.end() ? nullptr : it->second;
}

NetworkableDescriptor* NetworkManager::getDescriptor(uint16_t id) { return findDescriptor(id); }

// The one place that changes a single id in both the map and the by-id vector, which must agree.
// Null removes the entry but does not delete the descriptor; that is left to the caller.
void NetworkManager::setDescriptor(uint16_t id, NetworkableDescriptor* d) {
    if (d == nullptr) {
        mDescriptorMap.erase(id);
        if (id < mDescriptorsById.size()) mDescriptorsById[id] = nullptr;
        return;
    }
    mDescriptorMap[id] = d;
    // Ids index the vector directly, so storing id 700 in an empty one makes 701 slots, the unused
    // ones null.
    if (id >= mDescriptorsById.size()) mDescriptorsById.resize(size_t(id) + 1, nullptr);
    mDescriptorsById[id] = d;
}

// ---- State ----------------------------------------------------------------------------------------

namespace {

// The state of the descriptor's properties, each written by its first component: getNetUpdate's
// and getNetUpdateDelta's (with a baseline) in line.
[[gnu::always_inline]] inline bool writeState(BitStream& s, NetworkableDescriptor* d, BaseLineData* baseline,
                                              const uint32_t* masks, int mode, bool ghosted) {
    if (d == nullptr) return false;
    uint64_t freeBits;
    if (s.getMode() == BitStream::ReadMode) {
        freeBits = s.getBitSize() - s.getReadPos();
    } else {
        // A byte limit of 0 means none is set, and the buffer size counts instead. With a limit of
        // 100 bytes and the write position at 790, 10 bits are free. The comparison below keeps
        // the unsigned difference from wrapping.
        uint64_t limit = s.getByteLimit() ? uint64_t(s.getByteLimit()) * 8 : uint64_t(s.getBufferSize()) * 8;
        freeBits = limit > s.getWritePos() ? limit - s.getWritePos() : 0;
    }
    // Refusing here, before the first write, leaves the stream as it was.
    if (freeBits < d->mMinimumBitSize) return false;
    // Each pass over a baseline starts again from fill 0, here as in readState and getBaseLine.
    if (baseline) baseline->fill = 0;
    // The properties taken once: no component's write changes its descriptor.
    const UniqueNetProperty* const properties = d->mProperties.data();
    const size_t count = d->mProperties.size();
    // The mode applies to ghosted writes alone; others are written with full precision whatever
    // mode was passed.
    const int precision = ghosted ? mode : StatePrecisionFull;
    for (size_t i = 0; i < count; ++i) {
        const std::vector<INetworkable*>& components = properties[i].components;
        if (components.empty()) continue;
        INetworkable* c = components.front();
        // Mask words exist for the first twelve properties only.
        uint32_t mask = (masks != nullptr && i < NetworkableStateMask::kMaxMasks) ? masks[i] : 0xFFFFFFFFu;
        // Without masks, or past the twelfth property, the mask has all bits set. For a ghost it
        // is then cut to what the component allows: 0x0F with a ghost mask of 0x05 leaves 0x05.
        if (ghosted) mask &= c->getGhostStateMask();
        // A refusal part way ends the write, and the position is not set back here: what earlier
        // properties wrote stays in the stream.
        if (!c->getNetUpdate(s, baseline, mask, precision)) return false;
    }
    return true;
}

}  // namespace

// The counterpart of writeState. It has no mask or precision parameter, and it reports failure for
// a null descriptor only, as the components' reads return nothing to it.
bool NetworkManager::readState(BitStream& s, NetworkableDescriptor* d, BaseLineData* baseline, float time, bool flag) {
    if (d == nullptr) return false;
    if (baseline) baseline->fill = 0;
    for (const UniqueNetProperty& p : d->mProperties) {
        BSPosition start;
        s.getPosition(start);
        for (INetworkable* c : p.components) {
            // One component wrote the property but all of its components read it, so the stream
            // goes back to the property's start before each of them. The last one leaves the
            // stream where the next property begins.
            if (start.pos <= s.getBitSize()) s.setPosition(start);
            c->setNetUpdate(s, time, flag, baseline);
        }
    }
    return true;
}

bool NetworkManager::getNetUpdate(BitStream& s, uint16_t id, const uint32_t* masks, int mode, bool ghosted) {
    return getNetUpdate(s, getDescriptor(id), masks, mode, ghosted);
}

bool NetworkManager::getNetUpdate(BitStream& s, NetworkableDescriptor* d, const uint32_t* masks, int mode,
                                  bool ghosted) {
    return writeState(s, d, nullptr, masks, mode, ghosted);
}

bool NetworkManager::setNetUpdate(BitStream& s, NetworkableDescriptor* d, float time, bool flag) {
    return readState(s, d, nullptr, time, flag);
}

bool NetworkManager::setNetUpdate(BitStream& s, uint16_t id, float time, bool flag) {
    return setNetUpdate(s, getDescriptor(id), time, flag);
}

bool NetworkManager::getBaseLine(BaseLineData& b, uint16_t id) { return getBaseLine(b, getDescriptor(id)); }

// Asks the same components in the same order as writeState, so that the baseline lines up with the
// state written against it. It stops at the first component that refuses, with what came before
// already in b.
bool NetworkManager::getBaseLine(BaseLineData& b, NetworkableDescriptor* d) {
    if (d == nullptr) {
        streamDebug() << "Null desc";
        return false;
    }
    b.fill = 0;
    for (const UniqueNetProperty& p : d->mProperties)
        if (!p.components.empty() && !p.components[0]->getBaseLine(b)) return false;
    return true;
}

bool NetworkManager::getNetUpdateDelta(BitStream& s, NetworkableDescriptor* d, BaseLineData& b, const uint32_t* masks,
                                       int mode, bool ghosted) {
    return writeState(s, d, &b, masks, mode, ghosted);
}

bool NetworkManager::getNetUpdateDelta(BitStream& s, uint16_t id, BaseLineData& b, const uint32_t* masks, int mode,
                                       bool ghosted) {
    return getNetUpdateDelta(s, getDescriptor(id), b, masks, mode, ghosted);
}

bool NetworkManager::setNetUpdateDelta(BitStream& s, NetworkableDescriptor* d, BaseLineData& b, float time, bool flag) {
    return readState(s, d, &b, time, flag);
}

bool NetworkManager::setNetUpdateDelta(BitStream& s, uint16_t id, BaseLineData& b, float time, bool flag) {
    return setNetUpdateDelta(s, getDescriptor(id), b, time, flag);
}

void NetworkManager::reportTooManyMasks() { streamError() << "To many statemasks"; }

// True means that both pointers were given and the mask was sampled, not that a bit has changed.
bool NetworkManager::updateStateMask(const NetworkableDescriptor* d, NetworkableStateMask* mask) {
    if (d == nullptr || mask == nullptr) return false;
    sampleStateMask(*d, *mask);
    return true;
}

}  // namespace vosk::zarn::io
