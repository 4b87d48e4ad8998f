#pragma once
// The ghost stream (stream manager 2) of one connection. On the server it replicates the objects in
// the client's scope: one ghost per object, the changed parts of each object's state gathered
// between packets, the ghosts ordered by an accumulated priority, a lost packet's state marked again
// and its removals sent again; beside the ghosts it sends the state of the object that the client's
// player controls as baselines and deltas against a baseline the client confirmed. On a client it
// reads the section: it enables, updates and disables the objects and hands the control object's
// correction to the client game. A game server's manager never applies a section a client sends.
//
// A sending pass, in the order it runs (each class named holds its own details):
// - SampledDescriptors: the frame's walk of the descriptors for their state masks (a destroyed
//   object is one look at its link's object field, INetworkableObject::objectField).
// - NetworkableChanges (Engine/IoNetwork/NetworkManager.h): a frame's state changes are written once
//   into their descriptors (per state bit the serial it last changed); their ids are kept once,
//   newest change first, for the last frames.
// - GhostManager::update marks the connection's ghosts of the ids changed since its last pass (all
//   of them after a longer pause; an id without a ghost marks the table's id of none), a byte a
//   mark, gathered into the marks' words 16 or 32 at a time, and folds into a marked ghost's mask
//   what changed since its last fold. The scoping's reset visits no ghost: each takes it when next
//   used (GhostTable's settled bits), so a pass visits only the ghosts that changed, owe bits or
//   became removals (GhostTable::anyRemoval).
// - ScopedObjects: the pass's relevant objects, taken once into columns and rated eight at a time
//   with AVX2 (else four with SSE2) bit for bit as the scalar formula; an object keeps its slot from
//   pass to pass (ScopedSource), the table logs the slots that changed, and each stream follows the
//   log and offers by the table's bits.
// - GhostPriorityQueue: the standard heap's order, ties included. The update's batch writes its
//   ghosts and keys down, and the first takes rank them with AVX2 (else sort up to 64 with an SSE2
//   network, SortedKeys.h) where no two keys tie, else build the heap by the same steps on
//   eight-byte entries of key and place. The transmit loop takes through a view that holds the
//   order, the ghosts and the size (Takes), with a loop of its own for each way of taking.
// - SharedGhostStates: a changed object's record is written once per mask in the pass, header and
//   length included, and copied into each packet as one run of bits, the positions relative to the
//   packet's reference filled per copy (an engine's count of writes too, BitStream::writeCount);
//   where the packet has room for the record at its largest (BitStream::freeFor, freeEnd, freeFrom)
//   it goes in without each write's checks (copyRecord, copyFree), and so do quaternions and full
//   vectors wherever their plain writes fit (BitStream::plainFor).
// - GhostSending.cpp: the section a packet carries, put together in its send-buffer slot
//   (PacketBuffer::backToFill); a stream manager with nothing to send answers at once, and section
//   headers are filled in place (fillIn, IStreamManager.h). Booked records and packets are kept for
//   the next packets.
// What the walks read lies together: a ghost's walk fields and first mask word in its first 32 bytes
// (the pools' regions begin at a cache line), a booked record in one line, and a descriptor's id,
// shared records and the one-group fold's serials and words (NetworkableChanges::mNewerFirst) in its
// first line.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/IoNetwork/NetworkManager.h"
#include "REZudizUruruz/IStreamManager.h"

namespace vosk::zarn {
class IMemoryPool;
template <class T>
class BaseMatrix4;
}  // namespace vosk::zarn
namespace vosk::zarn::fx {
class IFont;
}

namespace vosk::qv {

class InfoBuffer;
class QVPlayer;
class ScopedObjects;
struct ScopingView;
class SharedGhostStates;

// What a ghost record does. Only 1 and 3 are ever written.
enum GhostAction : int {
    GANone = 0,     // read as an empty record
    GAUpdate = 1,   // the record carries state
    GAInvalid = 2,  // fails the section
    GARemove = 3,   // the client drops the object
};

// One object in a client's scope; from its own pool. What the send pass's walk of the marked
// ghosts reads and writes of a ghost whose object has one state group lies in its first 32 bytes
// (its descriptor, fold serial, priorities, action, flags and first mask word), which the pool's
// 96-byte blocks in a region aligned to a cache line keep within one line.
struct GhostObject {
    zarn::io::NetworkableDescriptor* descriptor = nullptr;
    uint32_t foldedSerial = 0;         // the change serial up to which the object's changes are in dirtyMask
    float priority = 0.0f;             // added to the key at every update while the ghost waits
    float accumulatedPriority = 0.0f;  // the key of the send queue
    GhostAction action = GAUpdate;
    bool sendable = true;  // false: held back, never scheduled
    bool isStatic = false;
    // What the ghost still owes the client, per state group: the bits lost in transit (every bit
    // while it is new) and what its object changed up to foldedSerial, which the send pass that
    // considers the ghost folds in from its descriptor's change serials.
    zarn::io::NetworkableStateMask dirtyMask;
    uint16_t ghostId = 0;        // 0..1022, local to the connection; never sent
    uint16_t networkableId = 0;  // the id on the wire
    uint32_t unused[3] = {};     // to the block's 96 bytes, a multiple of half a cache line

    // Creates the pool once; null from operator new before it (with "mem err").
    static void initMemory();
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    static zarn::IMemoryPool* mMemoryPool;
};
static_assert(sizeof(GhostObject) == 96 && offsetof(GhostObject, dirtyMask) == 28,
              "the walk's fields and the first mask word in a ghost's first 32 bytes");

// The ghosts of one connection, by ghost id and by network id, in flat tables: a look-up costs the
// same however many ghosts there are, and a walk visits the ghosts in rising ghost-id order through
// the bits of the ids in use, touching nothing else.
class GhostTable {
public:
    static constexpr int kSlots = 1023;                // a connection's ghost ids
    static constexpr int kWords = (kSlots + 63) / 64;  // a set of ghost ids: a bit per id
    GhostTable() { std::fill(std::begin(mPages), std::end(mPages), kNoPage.data()); }
    GhostTable(const GhostTable&) = delete;
    GhostTable& operator=(const GhostTable&) = delete;
    GhostObject* byGhostId(uint16_t ghostId) const { return ghostId < kSlots ? mByGhostId[ghostId] : nullptr; }
    GhostObject* byNetworkId(uint16_t networkableId) const { return mByGhostId[ghostIdOf(networkableId)]; }
    // The ghost's ids must be free in the table.
    void insert(GhostObject* ghost);
    void erase(const GhostObject* ghost);
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    // The ghost of the lowest ghost id; null when empty.
    GhostObject* first() const;
    // Calls f(ghost) for every ghost in rising ghost-id order; f may change the ghosts but not the
    // table.
    template <class F>
    void forEach(F&& f) const {
        for (int word = 0; word < kWords; ++word)
            for (uint64_t bits = mUsed[word]; bits != 0; bits &= bits - 1)
                f(mByGhostId[word * 64 + __builtin_ctzll(bits)]);
    }

    // The ghosts that may have something to send: every ghost whose state changed, that is to be
    // removed or that became sendable is marked; a mark is taken back once the ghost is found to
    // be an update with nothing changed.
    void mark(const GhostObject* ghost) { markId(ghost->ghostId); }
    // Marks the ghost of a network id, if there is one, without reaching into it.
    void markNetworkId(uint16_t networkableId) {
        if (const unsigned ghostId = ghostIdOf(networkableId); ghostId != kNone) markId(ghostId);
    }
    // Marks the ghosts of `count` network ids. An id without a ghost marks the id of none, which is
    // taken back at the end, so that an id costs no test; each id's page and place in the page are
    // its two bytes as they lie. The ids go two at a time (an odd one first), each marking a byte
    // of its ghost id, and the bytes then go into the marks' words all at once (foldMarkBytes).
    void markNetworkIds(const uint16_t* ids, size_t count) {
        static_assert(std::endian::native == std::endian::little, "an id's low byte comes first");
        const unsigned char* id = reinterpret_cast<const unsigned char*>(ids);
        const unsigned char* const end = id + 2 * count;
        if (count % 2 != 0) {
            mMarkBytes[mPages[id[1]][id[0]]] = kMarkByte;
            id += 2;
        }
        for (; id != end; id += 4) {
            mMarkBytes[mPages[id[1]][id[0]]] = kMarkByte;
            mMarkBytes[mPages[id[3]][id[2]]] = kMarkByte;
        }
        foldMarkBytes();
        mMarked[kNone / 64] &= ~(uint64_t(1) << (kNone % 64));
    }
    void markAll() { std::copy(std::begin(mUsed), std::end(mUsed), std::begin(mMarked)); }
    // Marks every unsettled ghost that is not static (the reset makes it a removal), calls
    // reset(ghost) for every marked ghost that is not settled and then f(ghost) for every marked
    // ghost, in rising ghost-id order; the mark stays while f answers true. This goes word by word
    // of the ids (the resets of a word before its visits), as reset changes its own ghost alone,
    // which it settles and leaves marked. f may change the ghosts but neither their marks (a
    // word's marks are written once its visits are over, so that the walk keeps them in a
    // register) nor the table's ghosts.
    template <class Reset, class F>
    void forEachMarkedAfterReset(Reset&& reset, F&& f) {
        for (int word = 0; word < kWords; ++word) {
            const uint64_t unsettled = ~mSettled[word];
            const uint64_t marked = mMarked[word] | (mDynamic[word] & unsettled);
            if (marked == 0) continue;
            GhostObject* const* const ghosts = mByGhostId + static_cast<ptrdiff_t>(word) * 64;
            for (uint64_t bits = marked & unsettled; bits != 0; bits &= bits - 1) reset(ghosts[__builtin_ctzll(bits)]);
            uint64_t kept = marked;
            for (uint64_t bits = marked; bits != 0; bits &= bits - 1) {
                const unsigned bit = static_cast<unsigned>(__builtin_ctzll(bits));
                if (!f(ghosts[bit])) kept &= ~(uint64_t(1) << bit);
            }
            mMarked[word] = kept;
        }
    }

    // The scoping's reset, taken by each ghost when it is next used: a reset leaves every ghost
    // unsettled, a ghost inserted after it is settled.
    bool settled(const GhostObject* ghost) const {
        return (mSettled[ghost->ghostId / 64] >> (ghost->ghostId % 64) & 1) != 0;
    }
    void settle(const GhostObject* ghost) { mSettled[ghost->ghostId / 64] |= uint64_t(1) << (ghost->ghostId % 64); }
    // Settles the ghosts of a set of ghost ids (kWords words).
    void settleIds(const uint64_t* ids) {
        for (int word = 0; word < kWords; ++word) mSettled[word] |= ids[word];
    }
    void unsettleAll() { std::fill(std::begin(mSettled), std::end(mSettled), 0); }
    // The ghosts that may be removals: every ghost whose action became a removal since the walk
    // of them last found it was none, and every unsettled ghost that is not static (which the
    // reset makes one).
    void addRemoval(const GhostObject* ghost) {
        mRemovals[ghost->ghostId / 64] |= uint64_t(1) << (ghost->ghostId % 64);
    }
    // Whether there is a ghost that may be a removal.
    bool anyRemoval() const {
        uint64_t any = 0;
        for (int word = 0; word < kWords; ++word) any |= mRemovals[word] | (mDynamic[word] & ~mSettled[word]);
        return any != 0;
    }
    // Calls f(ghost) for every ghost of a set of ghost ids (kWords words) whose action has become
    // a removal since the walk of the removals last found it was none: among them is every ghost
    // whose action is a removal (only takeReset and removeGhostObject make one, and they add it).
    template <class F>
    void forEachRemovalAmong(const uint64_t* ids, F&& f) const {
        for (int word = 0; word < kWords; ++word)
            for (uint64_t bits = mRemovals[word] & ids[word]; bits != 0; bits &= bits - 1)
                f(mByGhostId[word * 64 + __builtin_ctzll(bits)]);
    }
    // Calls f(ghost) in rising ghost-id order for every ghost that may be a removal; one that f
    // answers false for leaves them. f may change the ghosts but not the table.
    template <class F>
    void forEachRemoval(F&& f) {
        for (int word = 0; word < kWords; ++word)
            for (uint64_t bits = mRemovals[word] | (mDynamic[word] & ~mSettled[word]); bits != 0; bits &= bits - 1) {
                const int bit = __builtin_ctzll(bits);
                if (!f(mByGhostId[word * 64 + bit])) mRemovals[word] &= ~(uint64_t(1) << bit);
            }
    }

    // Whether the marks' words are filled from their bytes 32 at a time (where the processor can)
    // or 16: the same marks either way. Answers the choice taken.
    static bool useWideMarkBytes(bool wide);

private:
    void markId(size_t ghostId) { mMarked[ghostId / 64] |= uint64_t(1) << (ghostId % 64); }
    // ORs the byte marks into the marks' words (byte i's top bit into bit i % 64 of word i / 64)
    // and clears them.
    void foldMarkBytes();
    // The ghost id that stands for none: past the ids, its ghost null, its bits in the sets' last
    // word never set outside markNetworkIds.
    static constexpr uint16_t kNone = kSlots;
    static_assert(kNone < kWords * 64, "the id of none has a bit in the sets");
    // The ghost id of a network id, kNone for none.
    uint16_t ghostIdOf(uint16_t networkableId) const { return mPages[networkableId >> 8][networkableId & 0xFF]; }
    GhostObject* mByGhostId[kSlots + 1] = {};  // [kNone]: null
    uint64_t mUsed[kWords] = {};
    uint64_t mMarked[kWords] = {};
    uint64_t mDynamic[kWords] = {};  // the ghosts that are not static
    uint64_t mSettled[kWords] = {};  // the ghosts used since the last reset
    uint64_t mRemovals[kWords] = {};
    // Marks of markNetworkIds on their way to mMarked: kMarkByte at a ghost id, else 0.
    static constexpr unsigned char kMarkByte = 0x80;
    unsigned char mMarkBytes[kWords * 64] = {};
    // Network id to ghost id (kNone: none), in pages of 256 ids made when first needed; a page not
    // made yet is the shared page of none, so that a look-up is two loads and no test.
    static constexpr int kPages = 256, kPageIds = 256;
    static const std::array<uint16_t, kPageIds> kNoPage;
    const uint16_t* mPages[kPages];
    std::unique_ptr<uint16_t[]> mOwnedPages[kPages];
    size_t mCount = 0;
};

// A set of network ids as bits, in pages of 256 ids made when first needed: a look-up is two
// loads, however many ids there are.
class NetworkIdSet {
public:
    bool contains(uint16_t id) const {
        const uint64_t* page = mPages[id >> 8].get();
        return page != nullptr && (page[(id & 0xFF) >> 6] >> (id & 63) & 1) != 0;
    }
    void insert(uint16_t id) {
        std::unique_ptr<uint64_t[]>& page = mPages[id >> 8];
        if (page == nullptr) page = std::make_unique<uint64_t[]>(kWordsPerPage);
        page[(id & 0xFF) >> 6] |= uint64_t(1) << (id & 63);
    }
    void erase(uint16_t id) {
        if (uint64_t* page = mPages[id >> 8].get()) page[(id & 0xFF) >> 6] &= ~(uint64_t(1) << (id & 63));
    }

private:
    static constexpr int kWordsPerPage = 256 / 64;
    std::unique_ptr<uint64_t[]> mPages[256];
};

// The send queue: ghosts by accumulated priority, highest first, equal keys in the order the
// standard library's push_heap and pop_heap leave them (the order of the records on the wire). It
// stands for a binary max-heap built by pushing the ghosts one by one: the heap itself does the
// same steps on entries of a key and the ghost's place in the pushes, eight bytes, so that it
// compares and moves without reaching into the ghosts. Each key does not change while its ghost
// waits. A batch of pushes only writes its ghosts and keys down in push order (unless useRanking
// chose the heap, which it then builds as it goes); the first use after it puts them in order at
// once: where the processor has AVX2 it ranks up to kMostRanked of them (each key's rank is the
// count of the keys above it, eight compared at a time), else it sorts from kLeastSortedKeys up to
// kMostSortedKeys with the SSE2 network of SortedKeys.h. Where every pair of keys compares one way (no two equal, none
// that is not a number) that order is the heap's itself, which the queue then reads from the
// front. Otherwise (the network also refuses keys apart only in their lowest six bits), and once a
// single push follows the batch, the heap is built with the pushes' own steps and the ghosts taken
// so far are popped from it again, so that every later step is the heap's. Emptying it keeps its
// storage.
class GhostPriorityQueue {
    struct Entry {
        float key;
        uint32_t pushed;  // the place in mGhosts
    };

public:
    // The most keys of a batch that are ranked: beyond them the heap costs less than the ranking's
    // comparisons of every key with every other.
    static constexpr size_t kMostRanked = 128;

    // push_heap: the new key rises from the end while its parent's key is smaller.
    void push(GhostObject* ghost) {
        if (mOrder != Order::Heap) makeHeap();
        if (mPushed == mCapacity) grow(mCapacity + 1);
        mGhosts[mPushed] = ghost;
        rise(mEntries.get(), mSize++, {ghost->accumulatedPriority, static_cast<uint32_t>(mPushed++)});
    }
    // Empties the queue and pushes in a row, with room made first for `most` pushes, so that a
    // push has no test of the room; the count and the arrays are held by the batch (in registers)
    // until it ends, when the queue takes them back. A ranked batch's push writes down the ghost and
    // its key, put in order when the queue is next used; a heap batch's push takes the heap's step
    // at once, as a single push does (the heap built afterwards would cost more). The queue itself
    // is not used while a batch is open. batch() opens the kind the queue uses.
    template <bool Ranked>
    class Batch {
    public:
        explicit Batch(GhostPriorityQueue& queue, size_t most) : mQueue(queue) {
            queue.clear();
            if (most > queue.mCapacity) queue.grow(most);
            mKeys = queue.mKeys.get();
            mHeap = queue.mEntries.get();
            mGhosts = queue.mGhosts.get();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch() {
            mQueue.mSize = mQueue.mPushed = mCount;
            if (Ranked && mCount != 0) mQueue.mOrder = Order::Pushed;
        }
        void push(GhostObject* ghost) {
            mGhosts[mCount] = ghost;
            if constexpr (Ranked)
                mKeys[mCount] = ghost->accumulatedPriority;
            else
                rise(mHeap, mCount, {ghost->accumulatedPriority, static_cast<uint32_t>(mCount)});
            ++mCount;
        }

    private:
        GhostPriorityQueue& mQueue;
        float* mKeys;
        Entry* mHeap;
        GhostObject** mGhosts;
        size_t mCount = 0;
    };
    // Runs pushes(batch) on a batch of the kind the queue uses (ranked unless useRanking chose the
    // heap), each kind with code of its own so that no push asks which it is.
    template <class Pushes>
    static void batch(GhostPriorityQueue& queue, size_t most, Pushes&& pushes) {
        if (sRanking != Ranking::Heap) {
            Batch<true> batch(queue, most);
            pushes(batch);
        } else {
            Batch<false> batch(queue, most);
            pushes(batch);
        }
    }
    // Takes the ghosts from the top in the caller's loop, with the order (the ranks read from the
    // front, or the heap), the ghosts and the size held by the view (in registers) until it ends,
    // when the queue takes them back. The queue itself is not used while a view is open.
    class Takes {
    public:
        explicit Takes(GhostPriorityQueue& queue)
            : mQueue(queue), mRanked(queue.order()), mHeap(queue.mEntries.get()),
              mNext(queue.mRanked.get() + queue.mTaken), mGhosts(queue.mGhosts.get()), mSize(queue.mSize) {}
        Takes(const Takes&) = delete;
        Takes& operator=(const Takes&) = delete;
        ~Takes() {
            mQueue.mSize = mSize;
            if (mRanked) mQueue.mTaken = static_cast<size_t>(mNext - mQueue.mRanked.get());
        }
        size_t size() const { return mSize; }
        // Whether the ghosts are taken from the ranks (else from the heap), for the whole view.
        bool ranked() const { return mRanked; }
        // top and pop of a queue that is not empty.
        [[gnu::always_inline]] GhostObject* take() { return mRanked ? take<true>() : take<false>(); }
        // take() where the caller knows ranked().
        template <bool Ranked>
        [[gnu::always_inline]] GhostObject* take() {
            --mSize;
            if constexpr (Ranked) {
                return mGhosts[*mNext++];
            } else {
                GhostObject* const ghost = mGhosts[mHeap[0].pushed];
                popFrom(mHeap, mSize);
                return ghost;
            }
        }

    private:
        GhostPriorityQueue& mQueue;
        const bool mRanked;
        Entry* const mHeap;
        const uint32_t* mNext;
        GhostObject* const* const mGhosts;
        size_t mSize;
    };
    // The ghost with the highest key of a queue that is not empty.
    GhostObject* top() { return mGhosts[order() ? mRanked[mTaken] : mEntries[0].pushed]; }
    void pop();
    bool empty() const { return mSize == 0; }
    size_t size() const { return mSize; }
    void clear() {
        mSize = mPushed = mTaken = 0;
        mOrder = Order::Heap;
    }

    // How a batch's keys are put in order: ranked at the first take, eight at a time with the AVX2
    // operations (Wide, where the processor has them and zarn::wideVectorsAllowed() lets them run)
    // or four at a time with the SSE2 ones (Narrow), or pushed into the heap at once (Heap): the same
    // order every way. The start chooses Wide, else Narrow. Answers the way taken (Narrow for Wide
    // where the AVX2 operations may not run).
    enum class Ranking : uint8_t { Heap, Narrow, Wide };
    static Ranking useRanking(Ranking ranking);

private:
    // How the queue holds its ghosts: as a heap (mEntries), in push order as a batch left them
    // (mKeys), or ranked, highest first (mRanked, of which mTaken were taken).
    enum class Order : uint8_t { Heap, Pushed, Ranked };
    // Puts a batch's ghosts in order, ranked if it can: whether they are ranked.
    bool order() {
        if (mOrder == Order::Pushed) rankOrMakeHeap();
        return mOrder == Order::Ranked;
    }
    void rankOrMakeHeap();
    // The heap of the pushes, in their order, less the ghosts taken.
    void makeHeap();
    // The entry goes in at the hole and rises while its parent's key is smaller.
    static void rise(Entry* heap, size_t hole, Entry entry) {
        Entry* at = heap + hole;
        while (hole > 0) {
            hole = (hole - 1) / 2;
            Entry* const parent = heap + hole;
            if (!(parent->key < entry.key)) break;
            *at = *parent;
            at = parent;
        }
        *at = entry;
    }
    // Room for at least `capacity` pushes.
    void grow(size_t capacity);
    // pop_heap: the hole the top leaves goes down to a leaf, each time to the larger child (the
    // right one unless it is smaller than the left), and the last entry rises from there.
    // `size` is the heap's size after the pop.
    [[gnu::always_inline]] static void popFrom(Entry* heap, size_t size) {
        const Entry last = heap[size];
        Entry* hole = heap;
        size_t child = 2;  // the right child of the hole
        for (; child < size; child = 2 * child + 2) {
            Entry* larger = heap + child;
            if (larger->key < larger[-1].key) {
                --larger;
                --child;
            }
            *hole = *larger;
            hole = larger;
        }
        if (child == size) {  // a last parent with only its left child
            *hole = heap[child - 1];
            hole = heap + child - 1;
        }
        rise(heap, static_cast<size_t>(hole - heap), last);
    }

    std::unique_ptr<Entry[]> mEntries;        // the heap's first mSize places
    std::unique_ptr<GhostObject*[]> mGhosts;  // the ghosts in push order, mPushed of them
    // The keys in push order, then as many places as make the count a multiple of eight.
    std::unique_ptr<float[]> mKeys;
    std::unique_ptr<uint32_t[]> mRanked;  // the places in mGhosts, highest key first
    size_t mSize = 0, mPushed = 0, mTaken = 0, mCapacity = 0;
    Order mOrder = Order::Heap;
    static Ranking sRanking;  // how batches are put in order (useRanking)
};

// The debug list of getGhostPrioVec: template name and priority, highest priority on top.
struct PrioInfo {
    std::string templateName;
    float priority = 0.0f;
};
struct GhostPrioLessComp {
    bool operator()(const PrioInfo& a, const PrioInfo& b) const { return a.priority < b.priority; }
};
class GhostPrioInfoQueue {
public:
    void push(PrioInfo info);
    const PrioInfo& top() const { return mHeap.front(); }
    void pop();
    bool empty() const { return mHeap.empty(); }
    size_t size() const { return mHeap.size(); }
    void clear() { mHeap.clear(); }

private:
    std::vector<PrioInfo> mHeap;
};

class GhostManager : public StreamManagerBase {
public:
    // The server's end writes and refuses every section it receives; a client's end reads.
    enum Side { ServerSide, ClientSide };

    static constexpr int kMaxGhostIds = 1023;
    static constexpr int kMaxGhostsPerPacket = 40;
    static constexpr int kMaxRecordsPerSection = 255;  // the record count's 8 bits
    static constexpr int kBaseLineSlots = 8;
    static constexpr uint32_t kHeaderBits = 41;
    // An update record's header: action, network id, flag and the state's length.
    static constexpr uint32_t kLengthBits = 11;
    static constexpr uint32_t kUpdateHeaderBits = 2 + 16 + 1 + kLengthBits;
    static constexpr uint32_t kMaxStateBits = 2047;         // the update record's 11-bit length
    static constexpr uint32_t kMaxControlStateBits = 4095;  // the control state's 12-bit size
    // The control state's size, action, hit confirmation and root position (a full vector).
    static constexpr uint32_t kControlHeadBits = 12 + 32 + 3 + 2 * 32 + 32;
    static constexpr float kTopPriority = 10000.0f;
    static constexpr float kStaticPriority = 255.0f;

    // One booked record of a sent packet; from its own pool, a cache line each.
    struct GhostSaveBufferEntry {
        GhostSaveBufferEntry* next = nullptr;
        uint32_t masks[zarn::io::NetworkableStateMask::kMaxMasks] = {};  // the state bits the record carried
        uint16_t ghostId = 0;
        uint16_t networkableId = 0;
        int action = GARemove;

        static void initMemory();
        static void* operator new(size_t size) noexcept;
        static void operator delete(void* block) noexcept;
        static zarn::IMemoryPool* mMemoryPool;
    };
    static_assert(sizeof(GhostSaveBufferEntry) == 64, "a booked record is a cache line");
    // The records of one sent packet with a ghost section; from its own pool.
    struct SaveListEntry {
        GhostSaveBufferEntry* first = nullptr;
        GhostSaveBufferEntry* last = nullptr;
        uint16_t controlObjectId = 0;
        int actionIndex = -1;
        int baseLine = -1;

        void reset() {
            first = last = nullptr;
            actionIndex = -1;
            baseLine = -1;
        }
        void append(GhostSaveBufferEntry* entry) {
            entry->next = nullptr;
            if (last != nullptr)
                last->next = entry;
            else
                first = entry;
            last = entry;
        }

        static void initMemory();
        static void* operator new(size_t size) noexcept;
        static void operator delete(void* block) noexcept;
        static zarn::IMemoryPool* mMemoryPool;
    };
    struct ResendQueueEntry {
        int action = GARemove;
        uint16_t networkableId = 0;
    };
    // One object whose state changed in a frame: its descriptor, its id (read once, so that the
    // ghost streams do not reach into the descriptor) and the groups' change bits.
    struct StateChange {
        StateChange(zarn::io::NetworkableDescriptor* d, const zarn::io::NetworkableStateMask& m)
            : descriptor(d), mask(m), id(d != nullptr ? d->mId : uint16_t(0)) {}
        zarn::io::NetworkableDescriptor* descriptor;
        zarn::io::NetworkableStateMask mask;
        uint16_t id;
    };
    using StateMaskList = std::vector<StateChange>;

    explicit GhostManager(Side side);
    ~GhostManager() override;

    // The three pools of ghosts, booked records and packets; made once, a second call keeps them.
    static void initMemoryPools();

    // ---- IStreamManager ----
    bool processReceivedPacket(zarn::io::BitStream& stream) override;
    void handlePacketStatus(PacketStatus& status, bool& delivered) override;
    int transmit(zarn::io::BitStream& stream, PacketStatus& status, uint32_t byteBudget) override;

    // ---- Scoping (server) ----
    // Offers the descriptor's object at the priority (a higher one kept with keepHigher); the
    // common case, a ghost already standing for the same object, is answered here.
    void ghostObject(zarn::io::NetworkableDescriptor* descriptor, float priority, bool keepHigher) {
        if (descriptor == nullptr) return;
        GhostObject* ghost = mGhosts.byNetworkId(descriptor->mId);
        if (ghost != nullptr && ghost->descriptor == descriptor)
            offerGhost(*ghost, priority, keepHigher);
        else
            ghostNewObject(descriptor, ghost, priority, keepHigher);
    }
    // The scoping pass's offers: works out the table's priorities for the view, then
    // ghostObject(descriptor, priority, false) for each object of the table whose priority is
    // above 0, in the order the objects were added. The ghost found for each slot of the table is
    // kept while the slot holds its object and the ghost stands for it (the table's log and the
    // ghosts' deletions tell), so an offer to a slot's ghost is a settling and two stores.
    void offerScopedObjects(ScopedObjects& objects, const ScopingView& view);
    void removeGhostObject(zarn::io::NetworkableDescriptor* descriptor);
    void removeGhostObject(GhostObject* ghost);
    bool isGhosted(const zarn::io::NetworkableDescriptor* descriptor) const;
    // The scoping's reset: every ghost that the scoping pass after it does not offer again is to
    // be removed, a static one keeps the static priority. Each ghost takes it when it is next
    // used (offered, found, visited by the send pass), so the reset visits none.
    void resetGhostStates();
    // A frame's changes: written once into the changed objects' descriptors under a new change
    // serial, for all connections, their ids kept newest change first for the last
    // kKeptChangeSerials serials; each connection marks its ghosts of the ids changed since it last
    // looked when its send pass comes (every ghost, when that was longer ago than the ids kept).
    // Only the objects that some connection ghosts are recorded. updateStateMasks is the same call.
    static constexpr uint32_t kKeptChangeSerials = 32;
    static uint32_t recordChanges(const StateMaskList& changes);
    void updateStateMasks(const StateMaskList& changes) { recordChanges(changes); }
    // The serial of the last frame's changes, for the whole process.
    static uint32_t getChangeSerial() { return sChangeSerial; }
    void update(uint32_t tick);
    bool updatePlayerControlObject(QVPlayer* player, int count);
    void addGhostable(uint16_t id);
    void removeGhostable(uint16_t id);
    // The client holds the object: its ghost may be updated there.
    bool isGhostable(uint16_t id) const { return mGhostables.contains(id); }
    void setPlayer(QVPlayer* player) { mPlayer = player; }
    QVPlayer* getPlayer() const { return mPlayer; }
    void reset();
    // Deletes the removals that went out (all of them with `all`); the walk only when a ghost may be one.
    void removeOldGhosts(bool all) {
        if (mGhosts.anyRemoval()) removePossibleRemovals(all);
    }
    GhostPrioInfoQueue& getGhostPrioVec();
    // The server draws nothing.
    void renderPriorities(zarn::fx::IFont*, zarn::BaseMatrix4<float>&, float) {}

    static unsigned getNumDeltasPerBaseLine() { return m_numDeltasPerBaseLine; }
    static void setNumDeltasPerBaseLine(unsigned n) { m_numDeltasPerBaseLine = n; }
    bool getShowHitConfirmation() { return std::exchange(mShowHitConfirmation, false); }
    void setShowHitConfirmation(bool show) { mShowHitConfirmation = show; }
    bool getOutputDebugInfo() const { return mOutputDebugInfo; }
    void setOutputDebugInfo(bool on) { mOutputDebugInfo = on; }
    InfoBuffer* getInfoBuffer() const { return mInfoBuffer; }

    // Ghost ids: the front of the free FIFO (filled with 0..1022 on first use), -1 when none is
    // left; a freed id goes to the back.
    int assignGhostId();
    void freeGhostId(int id);

    // While set (the game server's sending pass), the ghost records' states are written once and
    // copied into each packet; null: each record writes its state itself.
    static void setSharedStates(SharedGhostStates* states) { sSharedStates = states; }

    // The network manager the states go through; null: the global one.
    void setNetworkManager(zarn::io::NetworkManager* manager) { mNetworkManager = manager; }

    // What tests and the game server read.
    Side getSide() const { return mSide; }
    // The ghost as the last reset and what followed left it (it takes a pending reset first).
    const GhostObject* findGhost(uint16_t networkableId);
    size_t getGhostCount() const { return mGhosts.size(); }
    size_t getSaveListCount() const { return mSaveLists.size(); }
    size_t getResendQueueSize() const { return mResendQueue.size(); }
    size_t getQueuedGhostCount() const { return mGhostQueue.size(); }
    int getRecordsWritten() const { return mRecordsWritten; }
    uint32_t getTick() const { return mTick; }
    double getTime() const { return mTime; }
    uint16_t getControlObjectId() const { return mControlObjectId; }
    int getActionIndex() const { return mActionIndex; }
    int getSentBaseLine() const { return mSentBaseLine; }
    int getAckedBaseLine() const { return mAckedBaseLine; }
    int getCurrentBaseLine() const { return mCurrentBaseLine; }
    int getDeltasLeft() const { return mDeltasLeft; }

    // ---- The section's parts (the wire format) ----
    bool sendData(zarn::io::BitStream& stream, GhostAction action, GhostObject* ghost, bool flag);
    bool writeData(zarn::io::BitStream& stream, GhostAction action, GhostObject* ghost, bool flag);
    // A record's action and network id and, for an update, its flag and the room of the state's
    // length, which follows the state: the length's bit position (0 for a removal).
    static uint32_t writeRecordStart(zarn::io::BitStream& stream, GhostAction action, uint16_t networkableId,
                                     bool flag);
    bool writeControlObjectState(zarn::io::BitStream* stream);
    bool readData(zarn::io::BitStream& stream);
    bool readControlObjectState(zarn::io::BitStream* stream);
    static void printStateMask(const zarn::io::NetworkableStateMask& mask);

private:
    // An offer settles the ghost: the reset it had not taken yet leaves it an update at the
    // reset's priority, which the offer's rule then replaces.
    void offerGhost(GhostObject& ghost, float priority, bool keepHigher) {
        if (!mGhosts.settled(&ghost)) {
            mGhosts.settle(&ghost);
            ghost.priority = ghost.isStatic ? kStaticPriority : kTopPriority;
        }
        ghost.action = GAUpdate;
        if (!(keepHigher && ghost.priority < kTopPriority && ghost.priority > priority)) ghost.priority = priority;
    }
    // Applies the scoping's last reset to a ghost that has not taken it: a static ghost gets the
    // static priority, any other becomes a removal at the top priority, marked.
    void settle(GhostObject* ghost) {
        if (!mGhosts.settled(ghost)) takeReset(ghost);
    }
    void takeReset(GhostObject* ghost) {
        mGhosts.settle(ghost);
        if (ghost->isStatic) {
            ghost->priority = kStaticPriority;
        } else {
            ghost->priority = kTopPriority;
            ghost->action = GARemove;
            mGhosts.addRemoval(ghost);
            mGhosts.mark(ghost);
        }
    }
    // offerScopedObjects' ghosts of the table's slots: followed through the table's log and its
    // number of slots, or all found anew for another table or a log that no longer reaches back
    // to the last pass.
    void followScopedTable(const ScopedObjects& objects);
    void findScopedGhosts(const ScopedObjects& objects);
    // The slot's ghost: the one under the slot's id standing for the slot's object, or none.
    void linkScopedSlot(const ScopedObjects& objects, uint32_t slot);
    // The ghost no longer stands for its slot's object (deleted, or given another object).
    void unlinkScoped(const GhostObject* ghost);
    // offerScopedObjects for the objects without a ghost of their slot, in the order they were
    // added; and for a table with two objects under one id, every object in that order.
    void offerNewScopedObjects(const ScopedObjects& objects, const float* priorities, const uint64_t* slots);
    void offerScopedObjectsInOrder(const ScopedObjects& objects, const float* priorities);
    // ghostObject for a descriptor without a ghost, or whose id's ghost stands for another object.
    void ghostNewObject(zarn::io::NetworkableDescriptor* descriptor, GhostObject* ghost, float priority,
                        bool keepHigher);
    zarn::io::NetworkManager* net() const {
        return mNetworkManager != nullptr ? mNetworkManager : zarn::io::networkManager;
    }
    // Books a written record into the packet being written.
    void book(int action, uint16_t ghostId, uint16_t networkableId, const zarn::io::NetworkableStateMask* masks);
    // A record appended to the packet being written, a spare one if there is one: null (with the
    // assertion) when the pool has none.
    [[gnu::always_inline]] GhostSaveBufferEntry* bookEntry() {
        GhostSaveBufferEntry* entry = mSpareEntries;
        if (entry != nullptr)
            mSpareEntries = entry->next;
        else if ((entry = newSaveEntry()) == nullptr)
            return nullptr;
        mCurrentSaveList->append(entry);
        return entry;
    }
    GhostSaveBufferEntry* newSaveEntry();
    // A record of the ghost went into the packet: booked, its masks cleared, its wait over.
    bool booked(GhostAction action, GhostObject* ghost);
    // sendData's shared path (`shared`: sSharedStates) for an update record into a stream in write
    // mode, not redirected, not failed and outside a marked write, whose room without checks ends
    // at `freeEnd` (BitStream::freeEnd): 1 sent, 0 not sent, -1 for the record's own write.
    int sendShared(SharedGhostStates& shared, zarn::io::BitStream& stream, zarn::io::NetworkManager& manager,
                   GhostObject* ghost, bool flag, int64_t freeEnd);
    // sendData's record written by its own write inside a marked write, booked when it went in.
    bool sendOwnRecord(zarn::io::BitStream& stream, GhostAction action, GhostObject* ghost, bool flag);
    void deleteGhost(GhostObject* ghost);
    // removeOldGhosts' walk of the ghosts that may be removals.
    void removePossibleRemovals(bool all);
    // Keeps the packet's list and records for the next packets.
    void releaseSaveList(SaveListEntry* list);
    SaveListEntry* takeSaveList();
    // A remove record for a networkable id inside a marked write; false (nothing left) when it does
    // not fit.
    bool writeRemoveRecord(zarn::io::BitStream& stream, uint16_t networkableId);
    // Applies a received remove record.
    void applyRemove(uint16_t networkableId);
    bool failSection(const char* channelText);
    // A record whose state is longer than its length field carries: refused, its changes dropped.
    static bool refuseLongState(zarn::io::BitStream& stream, GhostObject* ghost, uint32_t length);

    Side mSide;
    zarn::io::NetworkManager* mNetworkManager = nullptr;

    int mRecordsWritten = 0;
    GhostTable mGhosts;
    uint64_t mOlderFolds[GhostTable::kWords] = {};  // the ghosts update folds after its visit
    void foldOlderChanges(uint32_t serial);
    uint32_t mMarkedSerial;  // the change serial up to which the changed ids' ghosts are marked
    // offerScopedObjects' ghosts of the slots of the table mScopedTable as its log up to
    // mScopedLogEnd left them: each slot's ghost (null: none), a bit per slot that has one (as the
    // table's offered bits), the set of their ghost ids, and the slot + 1 of each ghost id (0: none).
    uint64_t mScopedTable = 0;
    size_t mScopedLogEnd = 0;
    std::vector<GhostObject*> mScopedGhosts;  // null past the slots, to the end of the last run of eight
    // What each slot's offer writes: its ghost, or mScopedSink (read by nothing) for a slot without
    // one, to the end of the last run of eight.
    std::vector<GhostObject*> mScopedTargets;
    GhostObject mScopedSink;
    std::vector<std::pair<GhostObject*, float>> mScopedKept;  // offerScopedObjects' priorities kept
    std::vector<uint64_t> mScopedHeld;
    uint64_t mScopedIds[GhostTable::kWords] = {};
    std::vector<uint32_t> mScopedSlotOf;
    std::vector<uint32_t> mScopedNewPlaces;  // offerNewScopedObjects' places, kept for the next pass
    GhostPriorityQueue mGhostQueue;
    SaveListEntry* mCurrentSaveList = nullptr;
    // The records and packets of released packets, kept for the next ones: booking a packet takes
    // no block from the pools once the first packets were released.
    GhostSaveBufferEntry* mSpareEntries = nullptr;
    std::vector<SaveListEntry*> mSpareLists;
    std::deque<uint16_t> mFreeGhostIds;
    bool mGhostIdsInitialised = false;
    InfoBuffer* mInfoBuffer = nullptr;
    bool mOutputDebugInfo = false;
    double mTime = 0.0;
    uint32_t mTick = 0;
    bool mControlPending = false;
    std::deque<SaveListEntry*> mSaveLists;
    std::deque<ResendQueueEntry> mResendQueue;
    std::map<uint16_t, uint32_t*> mLostMasks;  // a lost packet's records' masks by ghost id
    uint16_t mControlObjectId = 0;
    int mActionIndex = -1;
    int mLastSentActionIndex = -1;
    int mSentBaseLine = -1;
    int mAckedBaseLine = -1;
    zarn::io::BaseLineData* mBaseLines = nullptr;  // kBaseLineSlots of them
    int mCurrentBaseLine = 0;
    int mDeltasLeft = 0;
    QVPlayer* mPlayer = nullptr;
    NetworkIdSet mGhostables;
    std::vector<uint16_t> mRemoveList;
    GhostPrioInfoQueue mPrioInfoQueue;
    bool mShowHitConfirmation = false;

    static unsigned m_numDeltasPerBaseLine;
    static inline uint32_t sChangeSerial = 0;
    // The ids changed after sChangedFloor, each once, newest change first, and each id's last
    // change serial; the ids of the frame being recorded go to sFreshIds first.
    static inline std::vector<uint16_t> sChangedIds, sFreshIds;
    static inline std::unique_ptr<uint32_t[]> sIdChangeSerials;
    // How many ghosts, of every connection, stand for each network id (null until the first ghost
    // is made). A change of an id without one is not recorded: no ghost reads its record, and a
    // ghost made later takes its object's whole state.
    static inline std::unique_ptr<uint16_t[]> sIdGhosts;
    // [k]: how many of sChangedIds, from the first, changed after serial sChangeSerial - 1 - k.
    static inline uint32_t sIdsChangedAfter[kKeptChangeSerials] = {};
    static inline uint32_t sChangedFloor = 0;
    static inline SharedGhostStates* sSharedStates = nullptr;
};

}  // namespace vosk::qv
