#include "AIPathFinding/Main/AStar.h"

#include <bit>
#include <cstring>
#include <new>

#include <immintrin.h>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIPathFinding/Main/AStarLocalSearchSteps.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/VectorUnit.h"
#include "Engine/Core/WrappedArray.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

// The pool comes before the two engines, so it is there when they are made and outlives them.
AI_POOL_DEFINE(SearchNode, AStar::kNodesPerBlock, AStar::kMaxBlocks);
AStar AStar::Local;
AStar AStar::Strategic;

namespace {

constexpr const char* kAStarPath = "AIPathFinding/AStar";
constexpr const char* kQueuePath = "AIPathFinding/PriQueue";

void engineAssert(bool holds, int line, const char* expression, const char* text = "") {
    if (!holds) reportAIAssertion(kAStarPath, line, expression, text);
}

// The coins of the open queue's ties. Every tie is one uniform draw of the shared generator, true
// below 0.5; the draws do not depend on the queue, only their number does, so they are taken ahead
// in batches: the generator's state after j more draws is its state times 630,360,016^j (its two
// steps, 24,112 and 26,143, in one) modulo 2^31 - 1, so a batch is independent products instead of
// a chain. Each queue operation starts from the generator's state as it is (anyone may have drawn
// in between: the batch is then taken anew) and leaves it just after the last draw it used, so the
// generator sees the same draws in the same order as if each tie had drawn itself.
constexpr uint32_t kModulus = 0x7fffffffu;
constexpr uint32_t kOneDrawFactor = 24112u * 26143u;
constexpr uint32_t kCoinsAhead = 512;
// More than one queue operation can draw: two ties a level of a heap of 16,385 nodes.
constexpr uint32_t kCoinsPerOperation = 64;

constexpr uint32_t mulMod(uint32_t a, uint32_t s) {
    uint64_t p = uint64_t(a) * s;
    p = (p & kModulus) + (p >> 31);
    p = (p & kModulus) + (p >> 31);
    return uint32_t(p >= kModulus ? p - kModulus : p);
}

struct DrawFactors {
    uint32_t of[kCoinsAhead] = {};
    constexpr DrawFactors() {
        uint32_t f = kOneDrawFactor;
        for (uint32_t j = 0; j < kCoinsAhead; ++j, f = mulMod(kOneDrawFactor, f)) of[j] = f;
    }
};
constexpr DrawFactors kDrawFactors;

// The generator's uniform draw from the state s is float(((s >> 7) | 1) + 1) / 2^24, below 0.5
// exactly when ((s >> 7) | 1) + 1 < 2^23, that is when s >> 7 is at most 2^23 - 3: when s is below
// this (checked over every state).
constexpr uint32_t kCoinStatesBelow = 0x3FFFFF00u;

// The coins of four draws as four bytes, for each pattern of the four comparisons.
struct CoinBytes {
    uint32_t of[16] = {};
    constexpr CoinBytes() {
        for (uint32_t taken = 0; taken < 16; ++taken)
            for (uint32_t i = 0; i < 4; ++i) of[taken] |= ((taken >> i) & 1u) << (8 * i);
    }
};
constexpr CoinBytes kCoinBytes;

// Whether the wide vector unit's paths run, asked once as the program starts.
const bool gWideVectors = zarn::wideVectorsAllowed();

struct CoinBatch {
    // The generator's state before the batch's first draw, then after each draw: after the
    // draws used so far it is states[next], so that an operation that drew none leaves it as it
    // found it.
    uint32_t states[kCoinsAhead + 1] = {};
    uint8_t coins[kCoinsAhead] = {};
    uint32_t next = kCoinsAhead;
    int32_t left = -1;  // the generator's state as the batch last left it

    // Before an operation: the batch taken anew where the generator has drawn elsewhere since,
    // else topped up where too few draws are left for one.
    [[gnu::noinline]] void renew(int32_t now) {
        if (now != left)
            refill(now);
        else
            topUp();
    }
    // The draws from `from` on, all anew: the generator has drawn elsewhere since.
    void refill(int32_t from) {
        states[0] = uint32_t(from);
        fill(0, uint32_t(from));
        left = from;
    }
    // The draws not used yet move to the front, after the state the used ones left, and the ones
    // after them follow.
    void topUp() {
        const uint32_t unused = kCoinsAhead - next;
        const uint32_t last = states[kCoinsAhead];
        std::memmove(states, states + next, sizeof(uint32_t) * (unused + 1));
        std::memmove(coins, coins + next, unused);
        fill(unused, last);
    }
    // Eight draws at a time where the processor has the wide vector unit, else four. The wide
    // folding leaves the modulus itself where the product is a multiple of it, so a state of the
    // modulus (which the generator can hold) takes the narrow way.
    void fill(uint32_t first, uint32_t from) {
        if (gWideVectors && from != kModulus)
            fillWide(first, from);
        else
            fillNarrow(first, from);
    }
    // Eight draws at a time, two products in each quarter of the wide registers, the rest as
    // fillNarrow takes them.
    [[gnu::target("avx2")]] void fillWide(uint32_t first, uint32_t from) {
        const __m256i base = _mm256_set1_epi32(int(from)), below = _mm256_set1_epi32(int(kCoinStatesBelow));
        uint32_t j = first;
        for (; j + 8 <= kCoinsAhead; j += 8) {
            const __m256i factors = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kDrawFactors.of + (j - first)));
            const __m256i even = reducedWide(_mm256_mul_epu32(factors, base));
            const __m256i odd = reducedWide(_mm256_mul_epu32(_mm256_srli_epi64(factors, 32), base));
            const __m256i eight = _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(states + 1 + j), eight);
            const int taken = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(below, eight)));
            std::memcpy(coins + j, &kCoinBytes.of[taken & 15], 4);
            std::memcpy(coins + j + 4, &kCoinBytes.of[taken >> 4], 4);
        }
        fillNarrow(j, first, from);
    }
    // Products of a factor below the modulus and a state below it, modulo 2^31 - 1: twice the high
    // bits folded onto the low ones leave at most the modulus, and the modulus only for a product
    // that is a multiple of it, which the prime modulus allows only for a state of 0, whose
    // products fold to 0.
    [[gnu::target("avx2")]] static __m256i reducedWide(__m256i p) {
        const __m256i modulus = _mm256_set1_epi64x(kModulus);
        p = _mm256_add_epi64(_mm256_and_si256(p, modulus), _mm256_srli_epi64(p, 31));
        return _mm256_add_epi64(_mm256_and_si256(p, modulus), _mm256_srli_epi64(p, 31));
    }
    void fillNarrow(uint32_t first, uint32_t from) { fillNarrow(first, first, from); }
    // Four draws at a time, two products in each half of the vector unit's registers, the rest
    // one by one; the draws from `j` on of a batch whose draws from `first` on start at `from`.
    void fillNarrow(uint32_t j, uint32_t first, uint32_t from) {
        const __m128i base = _mm_set1_epi32(int(from)), below = _mm_set1_epi32(int(kCoinStatesBelow));
        for (; j + 4 <= kCoinsAhead; j += 4) {
            const __m128i factors = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kDrawFactors.of + (j - first)));
            const __m128i even = reduced(_mm_mul_epu32(factors, base));
            const __m128i odd = reduced(_mm_mul_epu32(_mm_srli_epi64(factors, 32), base));
            const __m128i four = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(states + 1 + j), four);
            const int taken = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(four, below)));
            std::memcpy(coins + j, &kCoinBytes.of[taken], 4);
        }
        for (; j < kCoinsAhead; ++j) {
            states[1 + j] = mulMod(kDrawFactors.of[j - first], from);
            coins[j] = states[1 + j] < kCoinStatesBelow ? 1 : 0;
        }
        next = 0;
    }
    // Two products below 2^62 modulo 2^31 - 1, as mulMod folds them: twice the high bits onto the
    // low ones, then the modulus itself (or one above it) taken away without a branch.
    static __m128i reduced(__m128i p) {
        const __m128i modulus = _mm_set1_epi64x(kModulus), one = _mm_set1_epi64x(1);
        p = _mm_add_epi64(_mm_and_si128(p, modulus), _mm_srli_epi64(p, 31));
        p = _mm_add_epi64(_mm_and_si128(p, modulus), _mm_srli_epi64(p, 31));
        return _mm_and_si128(_mm_add_epi64(p, _mm_srli_epi64(_mm_add_epi64(p, one), 31)), modulus);
    }
};
CoinBatch gCoins;

// The ties of one queue operation, in registers while it runs.
class Ties {
public:
    [[gnu::always_inline]] Ties() {
        const int32_t now = zarn::Rand.getState();
        if (now != gCoins.left || gCoins.next > kCoinsAhead - kCoinsPerOperation) [[unlikely]]
            gCoins.renew(now);
        mCoins = gCoins.coins;
        mNext = gCoins.next;
    }
    // Without a branch on whether a tie drew: one that drew none writes back the state it found.
    [[gnu::always_inline]] ~Ties() {
        const uint32_t state = gCoins.states[mNext];
        gCoins.next = mNext;
        gCoins.left = int32_t(state);
        zarn::Rand.setState(state);
    }
    Ties(const Ties&) = delete;
    Ties& operator=(const Ties&) = delete;

    // a comes before b: a smaller key, or an equal one and the coin says so (one draw a tie).
    bool before(int32_t a, int32_t b) { return beforeBit(a, b) != 0; }
    // The same as 1 or 0, for a choice made by selection rather than by a branch.
    uint32_t beforeBit(int32_t a, int32_t b) {
        const uint32_t tie = a == b ? 1u : 0u;
        const uint32_t coin = mCoins[mNext];
        mNext += tie;
        return (a < b ? 1u : 0u) | (tie & coin);
    }

private:
    const uint8_t* mCoins;
    uint32_t mNext;
};

// A state's first slot in the table. Searches spread over neighbouring states, so the table is
// laid out in tiles of 4 x 4 states, one cache line each, scattered by a hash of the tile: the
// states an expansion looks up mostly share a line or two. A kind that keeps a level in the
// unique value (the local search: cell centres 2^level apart) has its cells counted along the
// level; any other values still find every state, only less compactly.
inline uint32_t stateSlot(int x, int z, int u) {
    const int shift = u & 15;
    const uint32_t tx = uint32_t(x) >> shift, tz = uint32_t(z) >> shift;
    uint32_t h = (tx >> 2) * 0x9E3779B1u ^ (tz >> 2) * 0x85EBCA77u ^ uint32_t(u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    return (h << 4) | (tx & 3u) | ((tz & 3u) << 2);
}
// The probe step: odd, so that a probe sequence visits every slot of the table.
constexpr uint32_t kProbeStep = 17;

// The bits set in a word, a byte at a time: a kind's own loop mostly has a few directions.
struct BitsInBytes {
    uint8_t of[256] = {};
    constexpr BitsInBytes() {
        for (uint32_t b = 1; b < 256; ++b) of[b] = uint8_t(of[b >> 1] + (b & 1u));
    }
};
constexpr BitsInBytes kBitsInBytes;

[[gnu::always_inline]] inline int bitsSet(uint64_t word) {
    int count = kBitsInBytes.of[word & 0xFFu];
    for (word >>= 8; word != 0; word >>= 8) count += kBitsInBytes.of[word & 0xFFu];
    return count;
}

bool debugOutput() {
    const IAIPathfinding* service = IAIPathfinding::getInstance();
    return service != nullptr && service->getDebugLevel() != 0;
}

}  // namespace

AStar::AStar() {
    // Each node is queued at most once, and slot 0 is not used.
    mOpenPriQueue.reset(new QueueEntry[size_t(mMaxNodes) + 1]());
    mNodes.reserve(size_t(mMaxNodes));
    mStates.resize(size_t(mMaxNodes));
    mallocLists();
}

AStar::~AStar() {
    restoreLists();
    for (SearchNode* node : mNodes) delete node;
    if (mTable != nullptr) ::operator delete[](mTable, std::align_val_t(64));
    delete mType;
}

void AStar::mallocLists() {
    // Aligned to the cache line, as its tiles are.
    mTable =
        static_cast<uint32_t*>(::operator new[](sizeof(uint32_t) * kTableSize, std::align_val_t(64), std::nothrow));
    if (mTable == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    std::memset(mTable, 0, sizeof(uint32_t) * kTableSize);
}

// A node kept from an earlier search is taken again as a new one; the pool is asked only when
// none is left. Cleared false: the caller writes the node's state, cost, estimate, position and
// parent itself, so that each field is written once.
template <bool Cleared>
[[gnu::always_inline]] inline SearchNode* AStar::makeCountedNode() {
    if (int32_t(mNodesUsed) >= mMaxNodes) return nullptr;
    SearchNode* node = nullptr;
    if (mNodesUsed < mNodes.size()) {
        node = mNodes[mNodesUsed];
        // Uncleared, the closed list's links stay as an earlier search left them: they are read
        // only once the node is closed, which writes them (the queue index and hash link are
        // never written but as they were made).
        if (Cleared) *node = SearchNode();
    } else {
        node = new SearchNode;
        if (node == nullptr) return nullptr;
        mNodes.push_back(node);
    }
    mStates[mNodesUsed] = {0, 0, 0, 0};
    ++mNodesUsed;
    return node;
}

SearchNode* AStar::getNewNode() {
    SearchNode* node = makeCountedNode<true>();
    if (node != nullptr) ++mNodeCount;
    return node;
}

// ---- Open queue ------------------------------------------------------------------------------

[[gnu::always_inline]] inline void AStar::rise(uint32_t number, int32_t key, uint32_t slot) {
    Ties ties;
    QueueEntry* heap = mOpenPriQueue.get();
    NodeState* states = mStates.data();
    while (slot != 1) {
        const uint32_t parent = slot >> 1;
        if (!ties.before(key, heap[parent].key)) break;
        heap[slot] = heap[parent];
        states[heap[slot].number].queueSlot = uint16_t(slot);
        slot = parent;
    }
    heap[slot] = {key, number};
    states[number].queueSlot = uint16_t(slot);
}

[[gnu::always_inline]] inline void AStar::pushOnOpenList(SearchNode* node, uint32_t number) {
    if (node == nullptr) {
        reportAIAssertion(kQueuePath, __LINE__, "t", "");
        return;
    }
    const uint32_t slot = mOpenEnd++;
    mOpenPriQueue[slot] = {node->mTotalCost, number};
    rise(number, node->mTotalCost, slot);
}

// The root leaves the queue, which is not empty (takeBest, its one caller, checks).
[[gnu::always_inline]] inline void AStar::popFromOpenList() {
    NodeState* states = mStates.data();
    states[mOpenPriQueue[1].number].queueSlot = 0;
    QueueEntry moving = mOpenPriQueue[--mOpenEnd];
    states[moving.number].queueSlot = 0;
    const uint32_t count = mOpenEnd - 1u;
    if (count > 0) {
        // The descent runs to the bottom: where the moving node loses to the child compared, it
        // settles and that child moves on down in its place. The coins make each step's choice a
        // toss, so the choices are selections rather than branches.
        Ties ties;
        QueueEntry* heap = mOpenPriQueue.get();
        uint32_t slot = 1;
        uint64_t movingWord = std::bit_cast<uint64_t>(moving);
        // The entry settled at the slot and the one moving on, chosen by masks: a toss is no
        // branch to foresee.
        const auto settle = [&](uint32_t at, uint64_t candidateWord) __attribute__((always_inline)) {
            const QueueEntry candidate = std::bit_cast<QueueEntry>(candidateWord);
            const uint64_t up =
                uint64_t(0) - uint64_t(ties.beforeBit(candidate.key, std::bit_cast<QueueEntry>(movingWord).key));
            const uint64_t swapped = (movingWord ^ candidateWord) & up;
            const uint64_t settled = movingWord ^ swapped;
            heap[at] = std::bit_cast<QueueEntry>(settled);
            states[uint32_t(settled >> 32)].queueSlot = uint16_t(at);
            movingWord = candidateWord ^ swapped;
        };
        while (2 * slot < count) {
            uint32_t child = 2 * slot;
            child += ties.beforeBit(heap[child + 1].key, heap[child].key);
            settle(slot, std::bit_cast<uint64_t>(heap[child]));
            slot = child;
        }
        if (2 * slot == count) {
            // A last child without a sibling.
            settle(slot, std::bit_cast<uint64_t>(heap[count]));
            slot = count;
        }
        moving = std::bit_cast<QueueEntry>(movingWord);
        heap[slot] = moving;
        states[moving.number].queueSlot = uint16_t(slot);
    }
    // The root leaves the open set: it is open only while it has a queue slot.
}

// ---- Closed set ------------------------------------------------------------------------------

[[gnu::always_inline]] inline void AStar::pushOnClosedList(SearchNode* node, uint32_t number) {
    mStates[number].closed = 1;
    node->mPrev = nullptr;
    node->mNext = mClosedList;
    if (mClosedList != nullptr) mClosedList->mPrev = node;
    mClosedList = node;
}

void AStar::popFromClosedList(SearchNode* node, uint32_t number) {
    if (node == nullptr) {
        engineAssert(false, __LINE__, "node");
        return;
    }
    mStates[number].closed = 0;
    if (node->mPrev != nullptr)
        node->mPrev->mNext = node->mNext;
    else
        mClosedList = node->mNext;
    if (node->mNext != nullptr) node->mNext->mPrev = node->mPrev;
    node->mPrev = node->mNext = nullptr;
}

// ---- States ----------------------------------------------------------------------------------

// Taken for every successor: kept inline in the search.
template <bool OnCentre>
[[gnu::always_inline]] inline uint32_t AStar::getNode(int stateX, int stateZ, int uniqueValue, uint32_t& slot) const {
    const uint32_t x = uint32_t(stateX), z = uint32_t(stateZ);
    uint32_t entry = 0;
    if (uniqueValue == mGridLevel &&
        (OnCentre || (((x ^ mGridCentre) & mGridMask) == 0 && ((z ^ mGridCentre) & mGridMask) == 0 && x < mGridSizeX &&
                      z < mGridSizeZ))) {
        // A cell of the grid level: its entry is its own, no other state can hold it. The table is
        // laid out in tiles of 4 x 4 cells, one cache line each, so that an expansion's
        // neighbours mostly share a line.
        const uint32_t cx = x >> uint32_t(mGridLevel), cz = z >> uint32_t(mGridLevel);
        const uint32_t cell = ((((cz >> 2) << mGridRowLog) + (cx >> 2)) << 4) | ((cz & 3u) << 2) | (cx & 3u);
        slot = cell | kCellSlot;
        entry = mGrid[cell];
        if ((entry >> kIndexBits) != mGeneration) return kNoNode;
    } else {
        uint32_t at = stateSlot(stateX, stateZ, uniqueValue) & (kTableSize - 1);
        for (;;) {
            entry = mTable[at];
            if ((entry >> kIndexBits) != mGeneration) {
                slot = at;
                return kNoNode;
            }
            const SearchNode& held = *mNodes[(entry & kIndexMask) - 1u];
            if (held.mPos.getX() == stateX && held.mPos.getZ() == stateZ && held.mUniqueValue == uniqueValue) break;
            at = (at + kProbeStep) & (kTableSize - 1);
        }
        slot = at;
    }
    const uint32_t number = (entry & kIndexMask) - 1u;
    // A node taken off the queue and not yet closed is neither open nor closed.
    const NodeState& state = mStates[number];
    return state.queueSlot != 0 || state.closed != 0 ? number : kNoNode;
}

void AStar::takeCellGrid(const AStarType& type) {
    mGridLevel = -1;
    const int level = type.mCellGridLevel;
    const uint32_t sizeX = uint32_t(MapPos::getSizeX()), sizeZ = uint32_t(MapPos::getSizeZ());
    if (level < 0 || level > 15 || sizeX == 0 || sizeZ == 0 || (sizeX & (sizeX - 1)) != 0 || (sizeZ & (sizeZ - 1)) != 0)
        return;
    const uint32_t cellsX = sizeX >> level, cellsZ = sizeZ >> level;
    if (cellsX == 0 || cellsZ == 0 || uint64_t(cellsX) * cellsZ > kMaxGridCells) return;
    // Whole tiles of 4 x 4 cells.
    const uint32_t tilesX = (cellsX + 3u) / 4u, tilesZ = (cellsZ + 3u) / 4u;
    const uint32_t cells = tilesX * tilesZ * 16u;
    if (mGridCapacity < cells) {
        // A new table is all empty: no entry of it carries a generation. Its first entry is put
        // at a cache line's start, as the tiles are.
        mGridStorage.reset(new (std::nothrow) uint32_t[cells + 15u]());
        mGridCapacity = mGridStorage != nullptr ? cells : 0;
        mGrid =
            mGridStorage != nullptr
                ? reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(mGridStorage.get()) + 63u) & ~uintptr_t(63))
                : nullptr;
        if (mGrid == nullptr) return;
    }
    mGridLevel = level;
    mGridMask = (1u << level) - 1u;
    mGridCentre = level > 0 ? 1u << (level - 1) : 0u;
    mGridSizeX = sizeX;
    mGridSizeZ = sizeZ;
    mGridRowLog = uint32_t(std::countr_zero(tilesX));
}

void AStar::restoreLists() {
    if (mNodeCount == 0 && mNodesUsed == 0) {
        mLastNode = nullptr;
        return;
    }
    if (++mGeneration >= (1u << (32 - kIndexBits))) {
        mGeneration = 1;
        if (mTable != nullptr) std::memset(mTable, 0, sizeof(uint32_t) * kTableSize);
        if (mGrid != nullptr) std::memset(mGrid, 0, sizeof(uint32_t) * mGridCapacity);
    }
    mClosedList = nullptr;
    for (uint64_t& word : mCountedSpares) word = 0;
    // The nodes stay for the next search.
    mNodesUsed = 0;
    mNodeCount = 0;
    mOpenEnd = 1;
    for (int i = 0; i < kMaxDirections; ++i) mNewNodes[i] = nullptr;
    mLastNode = mStartNode = mGoalNode = nullptr;
}

void AStar::restore() { restoreLists(); }

// ---- Search ----------------------------------------------------------------------------------

// The local search's calls, resolved at compile time: it hands its successors over itself.
class AStar::LocalSearchCalls {
public:
    explicit LocalSearchCalls(AStarLocalSearch& kind) : mKind(kind) {}
    bool isGoal(SearchNode& node) const { return mKind.AStarLocalSearch::isGoal(node); }
    template <class Visit, class VisitFour>
    [[gnu::always_inline]] int expandEach(const SearchNode& node, bool nodeValid, Visit&& visit,
                                          VisitFour&& visitFour) const {
        return mKind.expandEach(node, nodeValid, visit, visitFour);
    }

private:
    AStarLocalSearch& mKind;
};

void AStar::runLoop(AStarLocalSearch& kind, const IAITimer& timer, AStarLoopEnd& end) {
    ownLoop(LocalSearchCalls(kind), timer, end);
}

// Mostly one word, and mostly one spare due or none.
[[gnu::always_inline]] inline bool AStar::countSpareNodes() {
    if (mNoDirections <= 0) return true;
    if (mNoDirections <= 64) {
        const uint64_t all = mNoDirections == 64 ? ~uint64_t(0) : (uint64_t(1) << mNoDirections) - 1u;
        const uint64_t due = all & ~mCountedSpares[0];
        const int dueCount = bitsSet(due);
        if (dueCount <= mMaxNodes - mNodeCount) {
            mNodeCount += dueCount;
            mCountedSpares[0] |= due;
            return true;
        }
    }
    return countSparesByWord();
}

bool AStar::countSparesByWord() {
    for (int word = 0; word * 64 < mNoDirections; ++word) {
        const int directions = mNoDirections - word * 64;
        const uint64_t all = directions >= 64 ? ~uint64_t(0) : (uint64_t(1) << directions) - 1u;
        uint64_t due = all & ~mCountedSpares[word];
        const int dueCount = bitsSet(due);
        if (dueCount <= mMaxNodes - mNodeCount) {
            mNodeCount += dueCount;
            mCountedSpares[word] |= due;
            continue;
        }
        // The limit is met within this word: its spares are counted up to it, lowest first.
        for (; due != 0 && mNodeCount < mMaxNodes; due &= due - 1u) {
            ++mNodeCount;
            mCountedSpares[word] |= due & (~due + 1u);
        }
        return false;
    }
    return true;
}

// Both loops take the best open state; unless it is the goal, its successors are weighed against
// the states known: a new one enters the queue on the node `takeNew` gives it, a known one takes
// a cheaper (or, when open, equal) cost and the new parent.
template <class TakeNew>
[[gnu::always_inline]] inline void AStar::weighSuccessor(const AStarSuccessor& candidate, SearchNode* parent, int32_t g,
                                                         TakeNew takeNew, AStarLoopEnd& end) {
    const bool candidateValid = candidate.pos.isValid();
    engineAssert(candidateValid, __LINE__, "mNewNodes[dir]->mPos.isValid()");
    uint32_t slot = 0;
    const uint32_t known = getNode(candidate.pos.getX(), candidate.pos.getZ(), candidate.uniqueValue, slot);
    weighFound(candidate, candidateValid, known, slot, parent, g, takeNew, end);
}

// The successor weighed once its state was looked up: `known` its node's number or kNoNode,
// `slot` where its entry is or goes.
template <class TakeNew>
[[gnu::always_inline]] inline void AStar::weighFound(const AStarSuccessor& candidate, bool candidateValid,
                                                     uint32_t known, uint32_t slot, SearchNode* parent, int32_t g,
                                                     TakeNew takeNew, AStarLoopEnd& end) {
    const int32_t newCost = g + candidate.step;
    // A known node keeps the position it came with, so whether it was valid is kept.
    const bool nodeValid = known != kNoNode ? mStates[known].invalid == 0 : candidateValid;
    engineAssert(nodeValid, __LINE__, "newNode->mPos.isValid()");
    if (known != kNoNode && mStates[known].g < newCost) return;
    uint32_t number = known;
    SearchNode* node = known != kNoNode ? mNodes[known] : takeNew(number);
    if (node == nullptr) {
        end.allocationFailed = true;
        return;
    }
    NodeState& state = mStates[number];
    const int32_t previousCost = known != kNoNode ? state.g : 0;
    const int32_t total = newCost + candidate.costToGoal;
    if (known == kNoNode) node->mPos = candidate.pos;
    node->mParent = parent;
    node->mCostFromStart = newCost;
    node->mCostToGoal = candidate.costToGoal;
    node->mTotalCost = total;
    node->mUniqueValue = candidate.uniqueValue;
    state.g = newCost;
    if (known == kNoNode) {
        state.invalid = candidateValid ? 0 : 1;
        enterState(slot, number);
        pushOnOpenList(node, number);
    } else if (state.queueSlot == 0) {
        // A closed state reached at its own cost takes the later parent and stays closed:
        // expanding it again would give every successor the cost it has already.
        if (newCost == previousCost) return;
        popFromClosedList(node, number);
        pushOnOpenList(node, number);
    } else if (mOpenPriQueue[state.queueSlot].number != number) {
        reportAIAssertion(kQueuePath, __LINE__, "isInQueue(t)", "");
    } else {
        rise(number, total, state.queueSlot);
    }
}

// The best open state taken for an expansion, or null when the loop ends here: the deadline,
// an empty queue, the iterations used up, or the goal reached.
// `valid`: whether the node's position is on the grid.
[[gnu::always_inline]] inline SearchNode* AStar::takeBest(const IAITimer& timer, AStarLoopEnd& end, uint32_t& number,
                                                          bool& valid) {
    end.deadlinePassed = !(timer.getUpdateTime() < mDeadline);
    if (end.deadlinePassed || mOpenEnd <= 1 || --mIterationsLeft <= 0) return nullptr;
    number = mOpenPriQueue[1].number;
    SearchNode* best = mNodes[number];
    popFromOpenList();
    valid = best->mPos.isValid();
    engineAssert(valid, __LINE__, "node->mPos.isValid()");
    return best;
}

// The loop over a kind's virtual operations: its successors are written into spare nodes, one a
// direction, and a spare whose state enters the queue becomes that state's node.
void AStar::engineLoop(const IAITimer& timer, AStarLoopEnd& end) {
    uint32_t currentNumber = 0;
    bool valid = false;
    for (SearchNode* taken; (taken = takeBest(timer, end, currentNumber, valid)) != nullptr;) {
        end.current = taken;
        if (mType->isGoal(*taken)) {
            end.reached = true;
            break;
        }
        for (int i = 0; i < mNoDirections && !end.allocationFailed; ++i) {
            if (mNewNodes[i] != nullptr) continue;
            mNewNodes[i] = getNewNode();
            if (mNewNodes[i] == nullptr)
                end.allocationFailed = true;
            else
                mNewNodeNumbers[i] = mNodesUsed - 1u;
        }
        if (end.allocationFailed) break;
        mNoDirections = mType->newPositionsAndCosts(*taken, mNewNodes, mCosts);
        const int32_t g = taken->mCostFromStart;
        for (int d = 0; d < mNoDirections; ++d) {
            SearchNode* spare = mNewNodes[d];
            const AStarSuccessor candidate{spare->mPos, spare->mUniqueValue, spare->mCostToGoal, mCosts[d],
                                           AStarSuccessor::stepOf(mCosts[d])};
            weighSuccessor(
                candidate, taken, g,
                [&](uint32_t& number) {
                    number = mNewNodeNumbers[d];
                    mNewNodes[d] = nullptr;
                    return spare;
                },
                end);
        }
        pushOnClosedList(taken, currentNumber);
    }
}

// One successor of a kind's own loop, the `direction`th of its expansion, weighed unless it is a
// known state the step cannot reach more cheaply, its least cost told: weighed, it would be left
// as it is, so the step's cost is not worked out.
// The node's own parent is known (it was expanded, so it is closed or open again) with the g its
// node holds and a position on the grid where a cell matches it: it is passed over as its
// look-up would find it, without the look-up.
template <bool OnCentre, class Costed>
[[gnu::always_inline]] inline void AStar::weighCell(int x, int z, int uniqueValue, bool candidateValid,
                                                    int64_t leastCost, const Costed& costed, SearchNode* parent,
                                                    int32_t g, int direction, const BackState& back,
                                                    AStarLoopEnd& end) {
    if (end.allocationFailed) return;
    engineAssert(candidateValid, __LINE__, "mNewNodes[dir]->mPos.isValid()");
    if (packedXZ(x, z) == back.xz && uniqueValue == back.uniqueValue && back.over < leastCost) return;
    weighBeyondBack<OnCentre>(x, z, uniqueValue, candidateValid, leastCost, costed, parent, g, direction, end);
}

// weighCell once the cell is known not to be the node's own parent passed over.
template <bool OnCentre, class Costed>
[[gnu::always_inline]] inline void AStar::weighBeyondBack(int x, int z, int uniqueValue, bool candidateValid,
                                                          int64_t leastCost, const Costed& costed, SearchNode* parent,
                                                          int32_t g, int direction, AStarLoopEnd& end) {
    uint32_t slot = 0;
    const uint32_t known = getNode<OnCentre>(x, z, uniqueValue, slot);
    if (known != kNoNode && int64_t(mStates[known].g) < int64_t(g) + leastCost) {
        engineAssert(mStates[known].invalid == 0, __LINE__, "newNode->mPos.isValid()");
        return;
    }
    AStarSuccessor candidate;
    costed(candidate);
    const auto takeNew = [&](uint32_t & number) __attribute__((always_inline)) {
        SearchNode* made = makeCountedNode<false>();
        number = mNodesUsed - 1u;
        // A cell of the search level is one of its node's four.
        const int word = OnCentre ? 0 : direction >> 6;
        if (made != nullptr) mCountedSpares[word] &= ~(uint64_t(1) << (direction & 63));
        return made;
    };
    weighFound(candidate, candidateValid, known, slot, parent, g, takeNew, end);
}

// The loop over a kind whose calls are resolved at compile time: its successors come one at a
// time, and a node is made only for a state that enters the queue (the spares of the loop above
// are counted instead).
template <class Calls>
void AStar::ownLoop(const Calls& calls, const IAITimer& timer, AStarLoopEnd& result) {
    // Kept in registers while the loop runs: no one else reads it before the loop ends.
    AStarLoopEnd end = result;
    uint32_t currentNumber = 0;
    bool valid = false;
    for (SearchNode* taken; (taken = takeBest(timer, end, currentNumber, valid)) != nullptr;) {
        end.current = taken;
        if (calls.isGoal(*taken)) {
            end.reached = true;
            break;
        }
        if (!countSpareNodes()) {
            end.allocationFailed = true;
            break;
        }
        const int32_t g = taken->mCostFromStart;
        const BackState back = backOf(*taken);
        int direction = 0;
        auto weigh = [&](int x, int z, int uniqueValue, bool valid, int64_t leastCost, const auto& costed,
                         auto onCentre) __attribute__((always_inline)) {
            weighCell<decltype(onCentre)::value>(x, z, uniqueValue, valid, leastCost, costed, taken, g, direction++,
                                                 back, end);
        };
        // The four cells of the node's level around it, those free weighed in the directions'
        // order as weigh would weigh them: the node's parent among them is found for all four at
        // once, and the free ones beyond it are visited by their bits, so that no branch asks
        // where in a corridor the parent lies.
        auto weighFour = [&](const AStarFourCells& four, int level, int64_t leastCost, const auto& costedAt)
            __attribute__((always_inline)) {
            uint32_t backBits = 0;
            if (level == back.uniqueValue && back.over < leastCost)
                for (int d = 0; d < 4; ++d) backBits |= (packedXZ(four.x[d], four.z[d]) == back.xz ? 1u : 0u) << d;
            for (uint32_t left = four.free & ~backBits; left != 0 && !end.allocationFailed; left &= left - 1u) {
                const int d = std::countr_zero(left);
                const auto costed = [&](AStarSuccessor & out) __attribute__((always_inline)) { costedAt(d, out); };
                weighBeyondBack<true>(four.x[d], four.z[d], level, true, leastCost, costed, taken, g,
                                      direction + four.freeBefore(d), end);
            }
            direction += four.freeCount();
        };
        // The goal test leaves a node that is not the goal where it was.
        mNoDirections = calls.expandEach(*taken, valid, weigh, weighFour);
        if (end.allocationFailed) break;
        pushOnClosedList(taken, currentNumber);
    }
    result = end;
}

bool AStar::performSearch(AStarType* type, bool resume, bool& timedOut, const double& budget) {
    timedOut = false;
    const IAITimer* timer = IAITimer::getInstance();
    if (timer == nullptr) {
        engineAssert(false, __LINE__, "timer", "No timer available");
        return false;
    }
    mDeadline = timer->getUpdateTime() + budget;
    if (mTable == nullptr) return false;
    if (resume && mType == nullptr) {
        engineAssert(false, __LINE__, "mType", "No search to resume");
        return false;
    }
    if (!resume) {
        if (type == nullptr) return false;
        delete mType;
        mType = type->clone();
        restoreLists();
        if (mType == nullptr) return false;
        mGoalNode = getNewNode();
        mStartNode = getNewNode();
        if (mGoalNode == nullptr || mStartNode == nullptr) return finish(false, true, timedOut, false);
        mType->getGoalNode(*mGoalNode);
        engineAssert(mGoalNode->mPos.isValid(), __LINE__, "mGoalNode->mPos.isValid()");
        mType->getStartNode(*mStartNode);
        engineAssert(mStartNode->mPos.isValid(), __LINE__, "mStartNode->mPos.isValid()");
        mStartNode->mCostFromStart = 0;
        mStartNode->mCostToGoal = mType->distanceEstimateToGoal(mStartNode->mPos);
        mStartNode->mTotalCost = mStartNode->mCostToGoal;
        mStartNode->mParent = nullptr;
        mStates[1].invalid = mStartNode->mPos.isValid() ? 0 : 1;
        takeCellGrid(*mType);
        mIterationsLeft = mType->mMaxIterations < mMaxNodes ? mType->mMaxIterations : mMaxNodes;
        mNoDirections = mType->mNoDirections;
        if (mNoDirections > kMaxDirections) {
            // The candidate arrays hold no more: such a kind fails at once.
            engineAssert(false, __LINE__, "mNoDirections <= 256");
            delete mType;
            mType = nullptr;
            restoreLists();
            return false;
        }
        for (int i = 0; i < mNoDirections; ++i) mNewNodes[i] = nullptr;
        uint32_t slot = 0;
        getNode(*mStartNode, slot);
        enterState(slot, 1);
        pushOnOpenList(mStartNode, 1);
        mLastNode = mStartNode;
    }

    AStarLoopEnd end;
    end.current = mLastNode != nullptr ? mLastNode : mStartNode;
    if (!mType->runOwnLoop(*this, *timer, end)) engineLoop(*timer, end);
    mLastNode = end.current;
    return finish(end.reached, end.allocationFailed, timedOut, end.deadlinePassed);
}

bool AStar::finish(bool reached, bool allocationFailed, bool& timedOut, bool deadlinePassed) {
    if (deadlinePassed) {
        timedOut = true;
        return true;
    }
    delete mType;
    mType = nullptr;
    const bool debug = debugOutput();
    if (debug) zarn::streamDebug() << "Pathfinding: Used " << mNodeCount << " searchNodes";
    if (reached) return true;
    if (debug) {
        if (mNodeCount == mMaxNodes) zarn::streamDebug() << "Nodespool exhausted, Iterations left: " << mIterationsLeft;
        if (mIterationsLeft <= 0) zarn::streamDebug() << "Iterations ran out, Nodespool: " << (mMaxNodes - mNodeCount);
        if (allocationFailed) zarn::streamDebug() << "Allocation failure: " << mNodeCount;
    }
    restoreLists();
    return false;
}

bool AStar::search(AStarType* type) {
    bool timedOut = false;
    const double budget = 10000000.0;
    return performSearch(type, false, timedOut, budget);
}

// ---- Paths -----------------------------------------------------------------------------------

SearchNode* AStar::pathNode(int& length) const {
    length = 0;
    for (const SearchNode* node = mLastNode; node != nullptr; node = node->mParent) ++length;
    return mLastNode;
}

int AStar::makePath(IPathBuffer& out) {
    int length = 0;
    SearchNode* node = pathNode(length);
    // The nodes go back to the pool right after, so the chain is turned round in place to be
    // handed out start first.
    SearchNode* reversed = nullptr;
    while (node != nullptr) {
        SearchNode* parent = node->mParent;
        node->mParent = reversed;
        reversed = node;
        node = parent;
    }
    for (; reversed != nullptr; reversed = reversed->mParent)
        out.push_back(MapPos(reversed->mPos.getX(), reversed->mUniqueValue, reversed->mPos.getZ()));
    restoreLists();
    return length;
}

int AStar::makePath(MapPos* out, int maxLength, int* uniqueValues) {
    engineAssert(mLastNode != nullptr, __LINE__, "node != __null");
    int length = 0;
    pathNode(length);
    int index = length - 1;
    int written = 0;
    for (const SearchNode* node = mLastNode; node != nullptr; node = node->mParent, --index) {
        if (index >= maxLength) continue;
        out[index] = node->mPos;
        if (uniqueValues != nullptr) uniqueValues[index] = node->mUniqueValue;
        ++written;
    }
    engineAssert(written > 0, __LINE__, "length > 0");
    return written;
}

int AStar::makePath(zarn::WrappedArray<MapPos>& ring, int /*length*/, int* uniqueValues) {
    engineAssert(mLastNode != nullptr, __LINE__, "node != __null");
    int length = 0;
    pathNode(length);
    engineAssert(length > 0, __LINE__, "length > 0");
    if (length == 0 || ring.capacity() == 0) return length;
    // The ring keeps the goal end: when the path needs more than the free room, the oldest values
    // give way, the path's first positions before them.
    const int newEnd = ring.end() + length;
    int index = newEnd - 1;
    int kept = 0;
    for (const SearchNode* node = mLastNode; node != nullptr && kept < ring.capacity() - 1;
         node = node->mParent, --index, ++kept) {
        ring.slot(index) = node->mPos;
        if (uniqueValues != nullptr) uniqueValues[length - 1 - kept] = node->mUniqueValue;
    }
    const int room = ring.freeRoom();
    ring.setEnd(newEnd);
    if (length > room) ring.setFirst(newEnd + 1);
    return length;
}

int AStar::makeFillPath(MapPos* out, int maxLength, int* uniqueValues) {
    engineAssert(false, __LINE__, "false", "makeFillPath is not implemented correctly");
    int written = 0;
    for (const SearchNode* node = mClosedList; node != nullptr && written < maxLength; node = node->mNext) {
        out[written] = node->mPos;
        if (uniqueValues != nullptr) uniqueValues[written] = node->mUniqueValue;
        ++written;
    }
    return written;
}

}  // namespace vosk::qv::ai
