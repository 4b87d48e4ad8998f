// A bitonic sorting network over 32 or 64 keys, four to an SSE2 register. Each key's six lowest
// bits are replaced by its place, so that no two keys are equal and each output carries the place
// it came from; the order the network leaves is then checked against the keys themselves.
//
// The network sorts 2^B slots (B of 5 or 6): slot s, once sorted, holds the s-th highest key. A
// slot lies in one of the 2^(B - 2) registers' four lanes, and where each of its B bits lies among
// those of its position (the lane's two, the register's others) is a layout. A compare-exchange step of the network pairs
// slots that differ in one bit, and compares whole registers where that bit and the one that gives
// the step's direction both lie in the register's bits; otherwise four registers at a time are
// transposed first, which trades the lane's bits for two of the register's. The plan of steps and
// transposes is worked out at compile time.
#include "REZudizUruruz/SortedKeys.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

namespace vosk::qv {

namespace {

constexpr uint32_t kPlaceBits = 63;                      // the bits that carry a key's place
constexpr uint32_t kPadKey = 0xFF7FFFFFu & ~kPlaceBits;  // below every key but -FLT_MAX and -inf
constexpr int kPositionLaneBits = 2;                     // a position's bits 0 and 1 are its lane
static_assert(kMostSortedKeys == kPlaceBits + 1, "a place for every key");

struct Step {
    bool transpose;
    // A compare-exchange: the register bit that tells a pair apart, and the register bit whose 0
    // gives the higher key to the lower slot (-1: so in every pair). A transpose: the two register
    // bits that trade places with the lane's bits 0 and 1.
    int first, second;
};

template <int SlotBits>
struct Plan {
    Step steps[SlotBits * (SlotBits + 1) / 2 + 2 * SlotBits] = {};
    int count = 0;
    int at[SlotBits] = {};  // the position bit of each slot bit, after the last step
};

// The steps of the descending bitonic sort: for each size 2^k of the runs made, the slot bits j
// from k - 1 down, each pair of slots that differ in bit j ordered, the higher key to the lower
// slot where bit k of the slot is 0 (the last size has no such bit). As the keys are loaded any
// slot may hold any key, so the first layout is whichever suits: the slot's low bits in the
// register's bits, its two highest in the lane's; a step on bits that lie in a lane first brings
// slot bits 0 and 1 there (for j of 2 and above) or the lowest two others but k (below), and the
// last one leaves 0 and 1 there, so that each register ends with four slots in a row.
template <int SlotBits>
constexpr Plan<SlotBits> makePlan() {
    Plan<SlotBits> plan;
    int at[SlotBits] = {};
    for (int b = 0; b < SlotBits; ++b) at[b] = b < SlotBits - 2 ? b + kPositionLaneBits : b - (SlotBits - 2);
    const auto intoLanes = [&](int low, int high) {
        if (at[low] < kPositionLaneBits || at[high] < kPositionLaneBits) throw "a slot bit already in the lane";
        const int x = at[low] - kPositionLaneBits, y = at[high] - kPositionLaneBits;
        for (int& place : at)
            if (place == 0)
                place = x + kPositionLaneBits;
            else if (place == 1)
                place = y + kPositionLaneBits;
        at[low] = 0;
        at[high] = 1;
        plan.steps[plan.count++] = {true, x, y};
    };
    for (int k = 1; k <= SlotBits; ++k)
        for (int j = k - 1; j >= 0; --j) {
            if (at[j] < kPositionLaneBits || (k < SlotBits && at[k] < kPositionLaneBits)) {
                if (j >= 2) {
                    intoLanes(0, 1);
                } else {
                    const int low = k == 2 ? 3 : 2;
                    intoLanes(low, k == low + 1 ? low + 2 : low + 1);
                }
            }
            plan.steps[plan.count++] = {false, at[j] - kPositionLaneBits,
                                        k < SlotBits ? at[k] - kPositionLaneBits : -1};
        }
    if (at[0] != 0 || at[1] != 1) intoLanes(0, 1);
    for (int b = 0; b < SlotBits; ++b) plan.at[b] = at[b];
    return plan;
}

template <int SlotBits>
struct Network {
    static constexpr int kRegisters = 1 << (SlotBits - kPositionLaneBits);
    static constexpr Plan<SlotBits> kPlan = makePlan<SlotBits>();
    static_assert(kPlan.at[0] == 0 && kPlan.at[1] == 1, "each register ends with four slots in a row");
    using Registers = __m128[kRegisters];

    // The register that holds slots 4m to 4m + 3 once sorted.
    static constexpr int registerOfRow(int m) {
        int r = 0;
        for (int b = kPositionLaneBits; b < SlotBits; ++b)
            if ((m >> (b - kPositionLaneBits)) & 1) r |= 1 << (kPlan.at[b] - kPositionLaneBits);
        return r;
    }

    template <int Pair, int Direction>
    [[gnu::always_inline]] static void exchange(Registers& v) {
#pragma GCC unroll 16
        for (int i = 0; i < kRegisters; ++i) {
            if ((i >> Pair) & 1) continue;
            const int j = i | 1 << Pair;
            const __m128 a = v[i], b = v[j];
            if (Direction < 0 || ((i >> (Direction < 0 ? 0 : Direction)) & 1) == 0) {
                v[i] = _mm_max_ps(a, b);
                v[j] = _mm_min_ps(a, b);
            } else {
                v[i] = _mm_min_ps(a, b);
                v[j] = _mm_max_ps(a, b);
            }
        }
    }

    template <int X, int Y>
    [[gnu::always_inline]] static void transpose(Registers& v) {
#pragma GCC unroll 16
        for (int i = 0; i < kRegisters; ++i) {
            if (((i >> X) & 1) || ((i >> Y) & 1)) continue;
            __m128 r0 = v[i], r1 = v[i | 1 << X], r2 = v[i | 1 << Y], r3 = v[i | 1 << X | 1 << Y];
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            v[i] = r0;
            v[i | 1 << X] = r1;
            v[i | 1 << Y] = r2;
            v[i | 1 << X | 1 << Y] = r3;
        }
    }

    template <int S>
    [[gnu::always_inline]] static void run(Registers& v) {
        if constexpr (S < kPlan.count) {
            constexpr Step step = kPlan.steps[S];
            if constexpr (step.transpose)
                transpose<step.first, step.second>(v);
            else
                exchange<step.first, step.second>(v);
            run<S + 1>(v);
        }
    }

    // The keys of `in` (the network's count of them), each with its place in its lowest bits,
    // sorted into `sorted`, highest first.
    [[gnu::always_inline]] static void sort(const float* in, uint32_t* sorted) {
        Registers v;
        const __m128 keyBits = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(~kPlaceBits)));
#pragma GCC unroll 16
        for (int r = 0; r < kRegisters; ++r) {
            const __m128i places = _mm_setr_epi32(4 * r, 4 * r + 1, 4 * r + 2, 4 * r + 3);
            const __m128 key = _mm_load_ps(in + 4 * static_cast<ptrdiff_t>(r));
            v[r] = _mm_or_ps(_mm_and_ps(key, keyBits), _mm_castsi128_ps(places));
        }
        run<0>(v);
#pragma GCC unroll 16
        for (int m = 0; m < kRegisters; ++m)
            _mm_store_si128(reinterpret_cast<__m128i*>(sorted) + m, _mm_castps_si128(v[registerOfRow(m)]));
    }
};

// The lanes of a row of slots that belong to the batch, by its count modulo four.
alignas(16) constexpr uint32_t kLanesUsed[4][4] = {
    {~0u, ~0u, ~0u, ~0u}, {~0u, 0, 0, 0}, {~0u, ~0u, 0, 0}, {~0u, ~0u, ~0u, 0}};

}  // namespace

bool sortedPlaces(const float* keys, size_t count, uint32_t* places) {
    if (count > kMostSortedKeys) return false;
    if (count <= 1) {
        places[0] = 0;
        return true;
    }
    // The keys, then the pads (below the keys, each with its place) up to the network's count;
    // the sorted keys in a row, then one below every key.
    constexpr size_t kHalf = kMostSortedKeys / 2;
    const size_t slots = count <= kHalf ? kHalf : kMostSortedKeys;
    alignas(16) float in[kMostSortedKeys];
    alignas(16) uint32_t sorted[kMostSortedKeys + 4];
    const __m128i pad = _mm_set1_epi32(static_cast<int>(kPadKey));
    for (size_t r = 0; r < slots / 4; ++r) _mm_store_si128(reinterpret_cast<__m128i*>(in) + r, pad);
    std::memcpy(in, keys, count * sizeof(float));
    if (slots == kHalf)
        Network<5>::sort(in, sorted);
    else
        Network<6>::sort(in, sorted);
    _mm_store_si128(reinterpret_cast<__m128i*>(sorted + slots), pad);
    // The order is the heap's where each of the first `count` slots holds a key of the batch (its
    // place below the count) whose bits above the place's are higher than the next slot's: the
    // places then are all different, so the slots hold every key of the batch once, and the keys
    // fall all the way, each pair comparing one way. (A key that is not a number, or one that
    // became one with its place, compares above none; a pad among the first slots has a place of
    // the count or more.)
    const __m128 keyBits = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(~kPlaceBits)));
    const __m128i countOf = _mm_set1_epi32(static_cast<int>(count));
    const __m128i placeBits = _mm_set1_epi32(static_cast<int>(kPlaceBits));
    __m128i wrong = _mm_setzero_si128();
    // The lanes of row m that are wrong among those of `lanes`.
    const auto check = [&](size_t m, __m128i lanes) {
        const __m128i bits = _mm_load_si128(reinterpret_cast<const __m128i*>(sorted) + m);
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sorted + 4 * m + 1));
        const __m128 falls =
            _mm_cmplt_ps(_mm_and_ps(_mm_castsi128_ps(next), keyBits), _mm_and_ps(_mm_castsi128_ps(bits), keyBits));
        const __m128i place = _mm_and_si128(bits, placeBits);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(places) + m, place);
        const __m128i right = _mm_and_si128(_mm_castps_si128(falls), _mm_cmplt_epi32(place, countOf));
        wrong = _mm_or_si128(wrong, _mm_andnot_si128(right, lanes));
    };
    const size_t last = (count - 1) / 4;  // the last row, whose lanes past the count are no slots of the batch
    for (size_t m = 0; m < last; ++m) check(m, _mm_set1_epi32(-1));
    check(last, _mm_load_si128(reinterpret_cast<const __m128i*>(kLanesUsed[count % 4])));
    return _mm_movemask_epi8(wrong) == 0;
}

}  // namespace vosk::qv
