#pragma once
// The registry of everything replicated between server and clients: 16-bit network ids,
// descriptors of networkable parts, state masks and baselines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn {
class IMemoryPool;
}
namespace vosk::zarn::world {
class IObject;
class IObjectTemplate;
class IPlayer;
}  // namespace vosk::zarn::world

namespace vosk::zarn::io {

class BitStream;

inline constexpr uint32_t CID_NetworkManager = 0x4ADDB7FE;
inline constexpr uint32_t IID_INetworkManager = 0x426FD3FE;

// The precision a networkable is asked to write with: ghost updates use StatePrecisionGhost, a
// client's own control object and every write without ghost masks StatePrecisionFull.
inline constexpr int StatePrecisionLowest = 0;
inline constexpr int StatePrecisionLow = 1;
inline constexpr int StatePrecisionGhost = 2;
inline constexpr int StatePrecisionFull = 3;

// Networkable components that share one piece of replicated state; the first one writes it and
// every one reads the same bits.
struct UniqueNetProperty {
    std::vector<INetworkable*> components;
};

// When each state bit of a descriptor's groups last changed, in change serials (one a frame of
// the game server's state masks; 0: never). A ghost whose masks hold its object's changes up to
// serial S still lacks every bit changed after S, so the changes are written here once a frame,
// not into every ghost. The last few frames' masks are kept whole, so that a ghost looked at
// every frame or two takes them with a few ORs; an older serial is answered bit by bit.
// The state masks' words (one per property group), taken four at a time.
inline constexpr int kMaskWords = 12;
using MaskQuad = uint32_t __attribute__((vector_size(16)));
inline MaskQuad maskQuad(const uint32_t* words) {
    MaskQuad quad;
    __builtin_memcpy(&quad, words, sizeof(quad));
    return quad;
}
// masks |= more, kMaskWords words each.
inline void orMaskWords(uint32_t* masks, const uint32_t* more) {
    const MaskQuad low = maskQuad(masks) | maskQuad(more), middle = maskQuad(masks + 4) | maskQuad(more + 4),
                   high = maskQuad(masks + 8) | maskQuad(more + 8);
    __builtin_memcpy(masks, &low, sizeof(low));  // three stores, no copy of the three on the stack
    __builtin_memcpy(masks + 4, &middle, sizeof(middle));
    __builtin_memcpy(masks + 8, &high, sizeof(high));
}
inline bool anyBitOf(const MaskQuad& quad) {
    uint64_t halves[2];
    __builtin_memcpy(halves, &quad, sizeof(halves));
    return (halves[0] | halves[1]) != 0;
}
// Whether any of the kMaskWords words has a bit set.
inline bool anyMaskBit(const uint32_t* masks) {
    return anyBitOf(maskQuad(masks) | maskQuad(masks + 4) | maskQuad(masks + 8));
}
// Whether the kMaskWords words of a and b are the same.
inline bool sameMaskWords(const uint32_t* a, const uint32_t* b) {
    return !anyBitOf((maskQuad(a) ^ maskQuad(b)) | (maskQuad(a + 4) ^ maskQuad(b + 4)) |
                     (maskQuad(a + 8) ^ maskQuad(b + 8)));
}
static_assert(kMaskWords == 12, "the mask words go four at a time, three times");

class NetworkableChanges {
public:
    static constexpr int kGroups = 12;  // the state mask's words
    static constexpr int kRecent = 3;   // the frames' masks kept whole
    static_assert(kGroups == kMaskWords, "a change serial for every mask word");
    // The bits of `masks` (kGroups words) changed at `serial`, which does not go back.
    void record(const uint32_t* masks, uint32_t serial);
    // ORs into `masks` (kGroups words) every bit changed after `since`; true when there was one.
    bool addChangedSince(uint32_t since, uint32_t* masks) const {
        const RecentFold fold = addRecentSince(since, masks);
        if (fold == kOlderSince) addChangedBits(since, masks);
        return fold != kNoneSince;
    }
    // The first step of addChangedSince, which takes no call: mostly the records newer than
    // `since` are among the recent frames, whose OR is kept and ORed into `masks` as it stands
    // (a record has a bit at least); changes older than those are left for addChangedSince.
    enum RecentFold { kNoneSince, kAddedRecent, kOlderSince };
    // The recent serials are asked newest first; the evicted one lies at or below the oldest of
    // them, so it is asked only where all of them are newer than `since`.
    RecentFold addRecentSince(uint32_t since, uint32_t* masks) const {
        static_assert(kRecent == 3, "the recent records asked one by one");
        if (mRecentSerials[0] <= since) return kNoneSince;
        int newer = 0;
        if (mRecentSerials[1] > since) {
            newer = 1;
            if (mRecentSerials[2] > since) {
                if (mEvicted > since) return kOlderSince;
                newer = 2;
            }
        }
        // Most objects have one group: its word alone, beside the serials.
        if (mGroups == 1)
            masks[0] |= mNewerFirst[newer];
        else
            orMaskWords(masks, mNewer[newer]);
        return kAddedRecent;
    }

    uint32_t lastSerial() const { return mRecentSerials[0]; }

private:
    // The bits changed after `since`, from each bit's serial.
    void addChangedBits(uint32_t since, uint32_t* masks) const;

    // What a fold reads of an object of one group comes first, in 32 bytes.
    uint32_t mRecentSerials[kRecent] = {};   // the serials of the recent records, newest first
    uint32_t mEvicted = 0;                   // the newest serial no longer among the recent ones
    int mGroups = 0;                         // one above the highest group that ever changed
    uint32_t mNewerFirst[kRecent] = {};      // mNewer[k][0]
    uint32_t mNewer[kRecent][kGroups] = {};  // [k]: the OR of the k + 1 newest records' masks
    uint32_t mGroupSerials[kGroups] = {};    // the last serial a bit of the group changed
    std::vector<uint32_t> mBitSerials;       // 32 a group up to the highest group changed
};

// What the send pass reads of a descriptor for each ghost (its id, its shared records and the
// first 32 bytes of its changes) lies in its first cache line.
class alignas(64) NetworkableDescriptor {
public:
    // The first of the ghost states the sending pass `mSharedPass` wrote of this descriptor (the
    // game server's shared ghost states: each pass has its own number, so a descriptor marked by
    // an earlier pass has none of this one).
    uint64_t mSharedPass = 0;
    int32_t mSharedFirst = -1;
    uint16_t mId = 0;
    // Every part's ghost writes can be written once and copied (INetworkable::getGhostWriteShared),
    // as addDescriptor found them.
    bool mGhostWritesShared = false;
    bool mIsRoot = false;
    NetworkableChanges mChanges;
    int mPcoId = -1;
    std::vector<UniqueNetProperty> mProperties;
    uint32_t mMinimumBitSize = 0;
    // Tells this descriptor from every one made before it, also from one made at its address.
    uint64_t mSerial = ++sMade;

private:
    static inline uint64_t sMade = 0;
};

static_assert(offsetof(NetworkableDescriptor, mChanges) + 32 <= 64, "the send pass's fields in the first line");

// One change mask per property of a descriptor (at most 12) and the number in use. Taken from a
// pool of 52-byte blocks prepared by the network module.
struct NetworkableStateMask {
    static constexpr int kMaxMasks = 12;
    uint32_t masks[kMaxMasks] = {};
    int32_t count = 0;

    static void initMemory();
    static void* operator new(size_t size);
    static void operator delete(void* p);
};
static_assert(sizeof(NetworkableStateMask) == 52, "state masks are 52-byte blocks");
static_assert(NetworkableChanges::kGroups == NetworkableStateMask::kMaxMasks, "a change serial for every mask word");

// A component's baseline state and its fill counter in 2-byte units.
struct BaseLineData {
    unsigned char data[1024] = {};
    uint16_t fill = 0;
};

class NetworkManager {
public:
    struct OBJECTINFO {
        uint32_t templateClassId = 0;
        vosk::zarn::world::IObject* object = nullptr;
    };
    struct DescDescriptor {
        std::vector<std::vector<size_t>> groups;  // indices into the hierarchy's parts
    };
    struct ObjectDescriptor {
        std::vector<DescDescriptor> descriptors;
    };
    using IdMap = std::map<uint16_t, NetworkableDescriptor*>;

    NetworkManager() = default;
    // Deletes the descriptors still registered (the process-wide manager is never destroyed).
    virtual ~NetworkManager();

    virtual void clear();
    virtual void regressNetworkableIds();
    virtual uint16_t addPlayerNetworkable(world::IPlayer* player);
    virtual uint16_t addObject(vosk::zarn::world::IObject* object);
    virtual uint16_t addObject(vosk::zarn::world::IObject* object, uint16_t id);
    virtual uint16_t addNetworkable(INetworkable* networkable);
    virtual uint16_t addNetworkable(INetworkable* networkable, uint16_t id);
    virtual void removeObject(uint16_t id);
    virtual vosk::zarn::world::IObject* getObject(uint16_t id);
    virtual NetworkableDescriptor* getDescriptor(uint16_t id);
    // What getDescriptor answers, from the table by id that follows the descriptor map.
    NetworkableDescriptor* findDescriptor(uint16_t id) const {
        return id < mDescriptorsById.size() ? mDescriptorsById[id] : nullptr;
    }
    virtual bool getNetUpdate(BitStream& stream, uint16_t id, const uint32_t* masks, int mode, bool ghosted);
    virtual bool getNetUpdate(BitStream& stream, NetworkableDescriptor* descriptor, const uint32_t* masks, int mode,
                              bool ghosted);
    virtual bool setNetUpdate(BitStream& stream, NetworkableDescriptor* descriptor, float time, bool flag);
    virtual bool setNetUpdate(BitStream& stream, uint16_t id, float time, bool flag);
    virtual bool getBaseLine(BaseLineData& baseline, uint16_t id);
    virtual bool getBaseLine(BaseLineData& baseline, NetworkableDescriptor* descriptor);
    virtual bool getNetUpdateDelta(BitStream& stream, NetworkableDescriptor* descriptor, BaseLineData& baseline,
                                   const uint32_t* masks, int mode, bool ghosted);
    virtual bool getNetUpdateDelta(BitStream& stream, uint16_t id, BaseLineData& baseline, const uint32_t* masks,
                                   int mode, bool ghosted);
    virtual bool setNetUpdateDelta(BitStream& stream, NetworkableDescriptor* descriptor, BaseLineData& baseline,
                                   float time, bool flag);
    virtual bool setNetUpdateDelta(BitStream& stream, uint16_t id, BaseLineData& baseline, float time, bool flag);
    virtual bool updateStateMask(const NetworkableDescriptor* descriptor, NetworkableStateMask* mask);
    // What updateStateMask does, inline for the frame's walk: each property's first component
    // samples its object into that property's mask word.
    static void sampleStateMask(const NetworkableDescriptor& descriptor, NetworkableStateMask& mask) {
        const size_t count = std::min(descriptor.mProperties.size(), size_t(NetworkableStateMask::kMaxMasks));
        for (size_t i = 0; i < count; ++i)
            if (!descriptor.mProperties[i].components.empty())
                descriptor.mProperties[i].components[0]->updateStateMask(&mask.masks[i]);
    }
    // The frame's walk: the descriptor's masks sampled from nothing (a descriptor of more than
    // kMaxMasks properties is reported, "To many statemasks", and its first ones sampled), and
    // `changed(masks)` called with them when the sample raised a bit. Most descriptors have one
    // property and change in few frames: their word is sampled alone, and the whole masks are
    // made only for a change.
    template <class Changed>
    static void sampleChanges(const NetworkableDescriptor& descriptor, Changed&& changed) {
        const size_t properties = descriptor.mProperties.size();
        if (properties == 1) {
            const std::vector<INetworkable*>& components = descriptor.mProperties[0].components;
            uint32_t word = 0;
            if (!components.empty()) components[0]->updateStateMask(&word);
            if (word == 0) return;
            NetworkableStateMask masks;
            masks.masks[0] = word;
            masks.count = 1;
            changed(masks);
            return;
        }
        if (properties > size_t(NetworkableStateMask::kMaxMasks)) reportTooManyMasks();
        NetworkableStateMask masks;
        masks.count = static_cast<int32_t>(std::min(properties, size_t(NetworkableStateMask::kMaxMasks)));
        sampleStateMask(descriptor, masks);
        if (anyMaskBit(masks.masks)) changed(masks);
    }
    static void reportTooManyMasks();
    virtual std::map<uint16_t, vosk::zarn::world::IObject*>& getObjectMap() { return mObjectMap; }
    virtual IdMap& getDescriptorMap() { return mDescriptorMap; }
    virtual IdMap& getScopableDescriptors() { return mScopableDescriptors; }
    virtual IdMap& getStaticDescriptors() { return mStaticDescriptors; }
    virtual std::map<int, bool>& getPreCacheMap() { return mPreCacheMap; }
    virtual uint16_t analyseObject(vosk::zarn::world::IObject* object, uint16_t id);
    virtual void addDescriptor(NetworkableDescriptor* descriptor, uint16_t id);

    uint16_t assignId(uint16_t wanted);
    void releaseId() {}
    void removeDescriptors(vosk::zarn::world::IObject* object);
    static void getAllPlayerControlObjects(vosk::zarn::world::IObject* object,
                                           std::vector<vosk::zarn::world::IObject*>& out);
    static void _analyseObject(vosk::zarn::world::IObject* object, std::vector<OBJECTINFO>& parts);
    static bool compareProperties(const OBJECTINFO& a, const OBJECTINFO& b);
    // Whether two rotational bundle templates give their parts the same networked settings. The
    // template library, which lies above this one, registers it at its module's start; until then
    // two such templates never share a descriptor.
    using TemplatesAlike = bool (*)(vosk::zarn::world::IObjectTemplate* a, vosk::zarn::world::IObjectTemplate* b);
    static void setRotationalBundlesAlike(TemplatesAlike alike);

    uint32_t getInterpolationTime() const { return mInterpolationTime; }
    void setInterpolationTime(uint32_t ms) { mInterpolationTime = ms; }
    uint32_t getExtrapolationTime() const { return mExtrapolationTime; }
    void setExtrapolationTime(uint32_t ms) { mExtrapolationTime = ms; }
    PredictionMode getGlobalPredictionMode() const { return mGlobalPredictionMode; }
    void setGlobalPredictionMode(PredictionMode mode) { mGlobalPredictionMode = mode; }
    bool getUseSpecialSoldierPredict() const { return mUseSpecialSoldierPredict; }
    void setUseSpecialSoldierPredict(bool on) { mUseSpecialSoldierPredict = on; }
    bool getDumpNetworkDebugStats() const { return mDumpNetworkDebugStats; }
    void setDumpNetworkDebugStats(bool on) { mDumpNetworkDebugStats = on; }
    uint16_t getNextId() const { return mNextId; }
    // Changes whenever a descriptor is added or removed (or the manager is cleared), and is never
    // the same for two managers: a reader that keeps its own list of the descriptors takes it
    // again when the value it took it at differs.
    uint64_t getDescriptorsVersion() const { return mDescriptorsVersion; }
    const std::map<int, ObjectDescriptor>& getObjectDescriptors() const { return mObjectDescriptors; }

    static void addScopableGhost(NetworkableDescriptor* descriptor);
    static void addStaticGhost(NetworkableDescriptor* descriptor);
    static void removeGhost(NetworkableDescriptor* descriptor);

    bool mUseSpecialSoldierPredict = false;
    bool mDumpNetworkDebugStats = false;

private:
    bool readState(BitStream& stream, NetworkableDescriptor* descriptor, BaseLineData* baseline, float time, bool flag);

    void descriptorsChanged() { mDescriptorsVersion = ++sDescriptorsVersions; }
    // Enters (or with null takes out) the descriptor of `id` in the map and the table by id.
    void setDescriptor(uint16_t id, NetworkableDescriptor* descriptor);

    static inline uint64_t sDescriptorsVersions = 0;
    uint64_t mDescriptorsVersion = ++sDescriptorsVersions;
    std::map<uint16_t, vosk::zarn::world::IObject*> mObjectMap;
    uint16_t mNextId = 513;
    IdMap mDescriptorMap;
    // mDescriptorMap by id: a slot for every id up to the highest entered, null where none is.
    std::vector<NetworkableDescriptor*> mDescriptorsById;
    IdMap mStaticDescriptors;
    IdMap mScopableDescriptors;
    std::map<int, bool> mPreCacheMap;
    uint32_t mInterpolationTime = 100;
    uint32_t mExtrapolationTime = 1200;
    PredictionMode mGlobalPredictionMode = PMLinear;
    std::map<int, ObjectDescriptor> mObjectDescriptors;
};

// The one network manager, created by start-up's multiplayer initialisation.
extern NetworkManager* networkManager;

}  // namespace vosk::zarn::io
