#pragma once
// The bases of the networkable components: the fields every kind shares, the memory pools of the
// components and of their sample rings, and NetworkableComponent, which gives a kind its factory,
// reference count, sample ring, the writer and reader skeletons and its bit counters, so that a
// kind only adds its sample record, mask width, field layout and what it applies.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <typeinfo>
#include <utility>

#include "Engine/Core/IBase.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::world {

class IObject;

// Number of records of a sample ring.
inline constexpr uint32_t kSampleRingSize = 16;

// A dynamic_cast remembered for the pointer it was made from and that object's dynamic type. A
// component asks for its object's class (or its node's, or its template's) for nearly every field
// it reads or writes, and a cast across the libraries compares type names; the dynamic type is
// read on every call, so an object of another class later found at the same address is cast anew.
template <class T>
class RememberedCast {
public:
    template <class S>
    T* operator()(S* from) const {
        if (from == nullptr) return nullptr;
        const std::type_info* type = &typeid(*from);
        if (static_cast<const void*>(from) != mFrom || type != mType) {
            mCast = dynamic_cast<T*>(from);
            mFrom = from;
            mType = type;
        }
        return mCast;
    }

private:
    mutable const void* mFrom = nullptr;
    mutable const std::type_info* mType = nullptr;
    mutable T* mCast = nullptr;
};

// The rotation of a transformation (Quat::fromMat), worked out again only when the rows it reads
// differ bit for bit from those it last read: the same bits give the same rotation, and most
// objects turn in few of the frames that sample them.
class RememberedRotation {
public:
    const Quat& operator()(const Mat4& m) {
        if (!mValid || std::memcmp(mRows, m.data(), sizeof mRows) != 0) {
            std::memcpy(mRows, m.data(), sizeof mRows);
            mRotation.fromMat(m);
            mValid = true;
        }
        return mRotation;
    }

private:
    // The first three rows: the 3x3 block fromMat reads, and the fourth column beside it.
    float mRows[12] = {};
    Quat mRotation{0.0f, 0.0f, 0.0f, 1.0f};
    bool mValid = false;
};

class NetworkableBase : public io::INetworkable {
public:
    // Every state bit.
    uint32_t getGhostStateMask() const override { return 0xFFFFFFFFu; }
    // No state bits of its own to raise.
    void updateStateMask(unsigned int*) override {}
    // Nothing to append; the walk goes on.
    bool getBaseLine(io::BaseLineData&) override { return true; }

    uint16_t getNetworkId() const override { return mNetworkId; }
    void setNetworkId(uint16_t id) override { mNetworkId = id; }
    const io::INetworkableInfo* getNetworkableInfo() const override { return mNetworkableInfo; }
    void setNetworkableInfo(const io::INetworkableInfo* info) override { mNetworkableInfo = info; }
    bool getEnabled() const override { return mEnabled; }
    void setEnabled(bool enabled) override { mEnabled = enabled; }
    float getBasePriority() const override { return mPriority; }
    void setBasePriority(float priority) override { mPriority = priority; }
    bool getAuthority() const override { return mAuthority; }
    void setAuthority(bool authority) override { mAuthority = authority; }
    bool getGhosted() const override { return mGhosted; }
    void setGhosted(bool ghosted) override { mGhosted = ghosted; }
    bool getCreatedOnAllClients() const override { return mCreatedOnAllClients; }
    void setCreatedOnAllClients(bool created) override { mCreatedOnAllClients = created; }

    // Creates the two pools once; the networkable module's init calls it.
    static void initMemory();

    // Block size of the component pool: the size of the largest component class, so that every
    // component comes from the pool. Set where the classes are listed (the networkable module).
    static int g_memBlockSize;
    // Block size of the ring pool: 16 records of the largest sample record.
    static int g_updateBlockSize;
    static IMemoryPool* mMemoryPool;
    static IMemoryPool* mUpdateMemoryPool;

    uint16_t mNetworkId = 0;
    const io::INetworkableInfo* mNetworkableInfo = nullptr;
    bool mEnabled = true;
    float mPriority = 1.0f;
    // Set again by the game server on every object it spawns.
    bool mAuthority = true;
    bool mGhosted = false;
    bool mCreatedOnAllClients = false;
    io::INetworkableObject* mNetworkableObject = nullptr;
    bool mFromPool = false;
    bool mFirstUpdatePending = true;
    // The receiving side's ring: valid records, newest and oldest index.
    uint32_t mSampleCount = 0;
    uint32_t mNewestIndex = 0;
    uint32_t mOldestIndex = 0;
    // Stream position where the current write or read began.
    uint32_t mStartPosition = 0;

    // The receiving side's history as it stood before an update, for putting it back when the
    // update is refused.
    struct ReceivedHistory {
        uint32_t count, newest, oldest;
        bool firstPending;
    };
    // Makes room for a received update: a first update (or a reset) starts the history anew, else
    // the newest position moves on and a full history drops its oldest record. `previous` gets the
    // position of the record the new one starts from.
    ReceivedHistory advanceReceivedHistory(bool resetHistory, uint32_t& previous);
    void restoreReceivedHistory(const ReceivedHistory& saved);

protected:
    ~NetworkableBase() = default;
};

// The record a received update fills: the history has made room for it (advanceReceivedHistory) and
// it starts as a copy of the record before; refuse() puts the record and the history back.
template <class Record>
class ReceivedRecord {
public:
    ReceivedRecord(NetworkableBase& owner, Record* ring, bool resetHistory) : mOwner(owner) {
        uint32_t previous = 0;
        mSaved = owner.advanceReceivedHistory(resetHistory, previous);
        mRecord = &ring[owner.mNewestIndex];
        mOverwritten = *mRecord;
        *mRecord = ring[previous];
    }
    Record& operator*() const { return *mRecord; }
    void refuse() {
        *mRecord = mOverwritten;
        mOwner.restoreReceivedHistory(mSaved);
    }

private:
    NetworkableBase& mOwner;
    NetworkableBase::ReceivedHistory mSaved{};
    Record* mRecord = nullptr;
    Record mOverwritten{};
};

// Ends a write that began at `start`: a stream error is cleared and refuses the write; otherwise the
// bits written are added to `bitsWritten`.
bool finishWrite(io::BitStream& stream, uint32_t start, int& bitsWritten);

class NetworkableObjectBase : public io::INetworkableObject {
public:
    IObject* getObject() const override { return mObject; }
    IObject* const* objectField() const override { return &mObject; }
    void setControllingPlayerId(int id) override { mControllingPlayerId = id; }
    int getControllingPlayerId() const override { return mControllingPlayerId; }

    // The player whose control tree holds the object, -1 for none.
    int mControllingPlayerId = -1;
    IObject* mObject = nullptr;
    bool mSleep = false;
    // 0 placed on the newest sample, 1 extrapolated, 2 interpolated; -1 after a first update.
    int mPredictionState = -1;

protected:
    ~NetworkableObjectBase() = default;
};

// ---- Shared helpers of the kinds ----------------------------------------------------------------

// The transformation a kind samples: the relative one of an object that hangs below a parent, else
// the absolute one.
const Mat4& sampledTransformation(const IObject* object);
// Puts the object at the rotation and position, relative to its parent when it has one.
void placeObject(IObject* object, const Quat& rotation, const Vec3& position);

// The rotation encoding: a bit for w < 0 and x, y, z as signed floats of `bits` bits each
// (1 + 3 bits in all). A quaternion with a component beyond 1 is reported and normalised first.
void writeRotation(io::BitStream& stream, const Quat& rotation, uint32_t bits);
void readRotation(io::BitStream& stream, Quat& rotation, uint32_t bits);

// Exact comparison of two vectors, in which a NaN differs from everything.
inline bool sameVector(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool isFiniteVector(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A float taken raw from the wire that is not finite fails the update: the stream is marked failed,
// so that the reader skeleton refuses the whole update.
void refuseUnlessFinite(io::BitStream& stream, float value);
inline void refuseUnlessFinite(io::BitStream& stream, const Vec3& v) {
    refuseUnlessFinite(stream, v.x);
    refuseUnlessFinite(stream, v.y);
    refuseUnlessFinite(stream, v.z);
}

// The time of a sample record: its `time` unless the record's own class gives a sampleTime of its
// own (found by argument-dependent lookup).
template <class Update>
float sampleTime(const Update& record) {
    return record.time;
}

// The linear sample search: the records `before` and `after` around time t, examined from the
// oldest on; false with fewer than two samples, t before the oldest, or no record at or after t.
template <class Update>
bool findSamples(const Update* ring, uint32_t count, uint32_t oldest, float t, uint32_t& before, uint32_t& after) {
    if (ring == nullptr || count < 2 || t < sampleTime(ring[oldest])) return false;
    before = oldest;
    for (uint32_t i = 1; i < count; ++i) {
        uint32_t candidate = (oldest + i) % kSampleRingSize;
        if (t <= sampleTime(ring[candidate])) {
            after = candidate;
            return true;
        }
        before = candidate;
    }
    return false;
}

// The four-sample search of cubic prediction: as findSamples, with at least four samples, and only
// when `after` is not the newest and `before` not the oldest; `first` and `last` are the records
// around them.
template <class Update>
bool findFourSamples(const Update* ring, uint32_t count, uint32_t oldest, uint32_t newest, float t, uint32_t& first,
                     uint32_t& before, uint32_t& after, uint32_t& last) {
    if (count < 4 || !findSamples(ring, count, oldest, t, before, after)) return false;
    if (after == newest || before == oldest) return false;
    first = (before + kSampleRingSize - 1) % kSampleRingSize;
    last = (after + 1) % kSampleRingSize;
    return true;
}

// Marks the start of a write or read and answers the stream position it began at.
uint32_t streamPosition(const io::BitStream& stream);
void reportWriteInReadMode(const io::BitStream& stream);
void reportReadInWriteMode(const io::BitStream& stream);
// Reads a state mask of `bits` bits; a failed read marks the stream failed and gives 0.
uint32_t readStateMask(io::BitStream& stream, uint32_t bits);
void writeStateMask(io::BitStream& stream, uint32_t mask, uint32_t bits);
// Takes a block of the ring pool, or null.
void* takeRingBlock(size_t bytes);
void giveRingBlock(void* block);
// Takes a block of the component pool when the object fits, else heap memory; `fromPool` tells
// which, null when neither has memory.
void* takeComponentBlock(size_t bytes, bool& fromPool);
void giveComponentBlock(void* block, bool fromPool);
// Prints "error reading data" and clears the stream's error.
void reportReadError(io::BitStream& stream);
// Prints the text as a format error and clears the stream's error.
void formatReadError(io::BitStream& stream, const char* text);

// The factory of a networkable class that is no component: memory as components take it, a
// non-null outer object refused, an object without the interface released again. `T` lets this
// function construct it and keeps where its memory came from in mFromPool.
template <class T>
IBase* createNetworkable(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    bool fromPool = false;
    void* block = takeComponentBlock(sizeof(T), fromPool);
    if (block == nullptr) return nullptr;
    T* object = new (block) T();
    object->mFromPool = fromPool;
    IBase* itf = object->queryInterface(iid);
    if (itf == nullptr) object->release();
    return itf;
}

// The common part of every component class that keeps samples. `Derived` provides:
//   struct UPDATE                                the sample record, with a float `time` unless
//                                                Derived::kHasTime is false
//   static constexpr uint32_t kMaskBits           the width of its state mask
//   void fillFirstRecord(UPDATE& record)          record 0 from the object's present state
//   void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask)   a new sample
//   void writeFields(io::BitStream&, const UPDATE&, unsigned int mask, int precision)
//   void readFields(io::BitStream&, UPDATE&, unsigned int mask)   (may take the mask by reference
//                                                to drop the bits of fields it refused)
//   void apply(UPDATE& record, unsigned int mask, bool first)   what a read applies at once
// and may replace skipsSampling() (leave a frame's sampling out), everyUpdateIsFirst() and
// received(record) (a new record got its time stamp, before its fields are read). A kind may give
// the most bits its fields take, kMostFieldBits, and
//   bool putFields(io::BitStream::FreeWrite&, const UPDATE&, unsigned int mask)
// the bits writeFields writes, put without each write's checks into the room the stream grants:
// where it grants them (BitStream::freeNotingGapsFor, whose referenced vectors note their gaps
// while the stream keeps a gap list), the fields and the mask go in at once, unless
// putFields answers false, having put nothing, for a record whose writes would fail or that it
// leaves to writeFields. While a write or a read runs, mBaseline holds the baseline the caller
// passed (null for none).
template <class Derived>
class NetworkableComponent : public NetworkableBase, public NetworkableObjectBase {
public:
    // The factory: a non-null outer object is refused; a component without the interface is
    // released again.
    static IBase* create(uint32_t iid, IBase* outer) {
        if (outer != nullptr) return nullptr;
        bool fromPool = false;
        void* block = takeComponentBlock(sizeof(Derived), fromPool);
        if (block == nullptr) return nullptr;
        auto* object = new (block) Derived();
        object->mFromPool = fromPool;
        IBase* itf = object->queryInterface(iid);
        if (itf == nullptr) object->release();
        return itf;
    }

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override {
        int32_t count = --mRefCount;
        if (count == 0) destroy(static_cast<Derived*>(this));
        return count;
    }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<NetworkableComponent*>(this);
        if (iid == IID_IBase || iid == io::IID_INetworkable) return static_cast<io::INetworkable*>(self);
        if (iid == io::IID_INetworkableObject) return static_cast<io::INetworkableObject*>(self);
        return nullptr;
    }

    bool init(void* object) override {
        using Update = typename Derived::UPDATE;
        mObject = static_cast<IObject*>(object);
        mNetworkableObject = static_cast<io::INetworkableObject*>(this);
        if (mRing != nullptr) return true;
        void* block = takeRingBlock(kSampleRingSize * sizeof(Update));
        if (block == nullptr) return false;
        auto* records = static_cast<Update*>(block);
        for (uint32_t i = 0; i < kSampleRingSize; ++i) new (records + i) Update();
        mRing = block;
        derived().fillFirstRecord(records[0]);
        return true;
    }

    // The sampling skeleton.
    void updateStateMask(unsigned int* mask) override {
        if (mRing == nullptr || mask == nullptr || derived().skipsSampling()) return;
        uint32_t previous = mNewestIndex;
        mNewestIndex = (mNewestIndex + 1) % kSampleRingSize;
        derived().sample(ring()[mNewestIndex], ring()[previous], *mask);
    }

    // The writer skeleton.
    bool getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask, int precision) override {
        if constexpr (requires { Derived::kMostFieldBits; }) {
            if (mRing != nullptr && stream.freeNotingGapsFor(Derived::kMaskBits + Derived::kMostFieldBits)) {
                // The fields first, the mask below them once they went in.
                const uint32_t start = stream.getWritePos();
                io::BitStream::FreeWrite free(stream);
                free.skip(Derived::kMaskBits);
                mBaseline = baseline;
                const bool put = derived().putFields(free, ring()[mNewestIndex], mask);
                mBaseline = nullptr;
                if (put) {
                    free.patch(start, mask & ((uint32_t(1) << Derived::kMaskBits) - 1), Derived::kMaskBits);
                    free.finish();
                    mStartPosition = start;
                    m_bitsWrittenThisFrame += static_cast<int>(free.position() - start);
                    return true;
                }
            }
        }
        // streamPosition, reportWriteInReadMode, writeStateMask and finishWrite in line, the
        // common write mode's checks first.
        if (stream.getMode() != io::BitStream::WriteMode) {
            mStartPosition = streamPosition(stream);
            reportWriteInReadMode(stream);
        } else {
            mStartPosition = stream.getWritePos();
        }
        stream.writeUInt(mask, Derived::kMaskBits);
        mBaseline = baseline;
        if (mRing != nullptr) derived().writeFields(stream, ring()[mNewestIndex], mask, precision);
        mBaseline = nullptr;
        if (stream.hasError()) [[unlikely]] {
            stream.clearError();
            return false;
        }
        m_bitsWrittenThisFrame += static_cast<int>(stream.getWritePos() - mStartPosition);
        return true;
    }

    // The reader skeleton.
    void setNetUpdate(io::BitStream& stream, float time, bool first, io::BaseLineData* baseline) override {
        mStartPosition = streamPosition(stream);
        if (mRing == nullptr) return;  // never bound to an object: nothing to read into
        if (mFirstUpdatePending) {
            mFirstUpdatePending = false;
            first = true;
        }
        if (derived().everyUpdateIsFirst()) first = true;
        // What a refused update puts back: it leaves no record in the ring, and a first update
        // that failed leaves the next one first.
        const uint32_t savedCount = mSampleCount, savedNewest = mNewestIndex, savedOldest = mOldestIndex;
        if (first) mSampleCount = 0;
        uint32_t previous, next;
        if (mSampleCount == 0) {
            previous = next = 0;
            mNewestIndex = mOldestIndex = 0;
            mSampleCount = 1;
        } else {
            if (mSampleCount == kSampleRingSize) {
                mSampleCount = kSampleRingSize - 1;
                mOldestIndex = (mOldestIndex + 1) % kSampleRingSize;
            }
            previous = mNewestIndex;
            next = (mNewestIndex + 1) % kSampleRingSize;
            mNewestIndex = next;
            ++mSampleCount;
        }
        auto& record = ring()[next];
        const auto overwritten = record;
        if (previous != next) record = ring()[previous];
        if constexpr (Derived::kHasTime) record.time = time;
        derived().received(record);
        reportReadInWriteMode(stream);
        unsigned int mask = readStateMask(stream, Derived::kMaskBits);
        mBaseline = baseline;
        derived().readFields(stream, record, mask);
        mBaseline = nullptr;
        if (stream.hasError() && Derived::kAppliesAfterReadError) {
            formatReadError(stream, Derived::kReadErrorText);
        } else if (stream.hasError()) {
            reportReadError(stream);
            record = overwritten;
            mSampleCount = savedCount;
            mNewestIndex = savedNewest;
            mOldestIndex = savedOldest;
            if (first) mFirstUpdatePending = true;
            return;
        }
        m_bitsReadThisFrame += static_cast<int>(streamPosition(stream) - mStartPosition);
        derived().apply(record, mask, first);
    }

    // The bits this class wrote or read since the last call; the counter restarts at 0.
    static int getBitsWrittenThisFrame() { return std::exchange(m_bitsWrittenThisFrame, 0); }
    static int getBitsReadThisFrame() { return std::exchange(m_bitsReadThisFrame, 0); }

    inline static int m_bitsWrittenThisFrame = 0;
    inline static int m_bitsReadThisFrame = 0;

    // The sample ring (16 records), null until init.
    auto* ring() const { return static_cast<typename Derived::UPDATE*>(mRing); }

protected:
    NetworkableComponent() = default;
    ~NetworkableComponent() {
        using Update = typename Derived::UPDATE;
        if (mRing == nullptr) return;
        for (uint32_t i = 0; i < kSampleRingSize; ++i) ring()[i].~Update();
        giveRingBlock(mRing);
    }

    // The defaults a kind may keep.
    bool skipsSampling() const { return false; }
    bool everyUpdateIsFirst() const { return false; }
    template <class Update>
    void received(Update&) {}
    static constexpr bool kHasTime = true;
    // Whether a read that failed is still counted and applied (with what was read, the rest as it
    // stood), after the line `kReadErrorText`, instead of being refused whole.
    static constexpr bool kAppliesAfterReadError = false;
    static constexpr const char* kReadErrorText = "error reading data";

    Derived& derived() { return static_cast<Derived&>(*this); }

    int32_t mRefCount = 1;
    void* mRing = nullptr;
    io::BaseLineData* mBaseline = nullptr;

private:
    static void destroy(Derived* object) {
        bool fromPool = object->mFromPool;
        object->~Derived();
        giveComponentBlock(object, fromPool);
    }
};

}  // namespace vosk::zarn::world
