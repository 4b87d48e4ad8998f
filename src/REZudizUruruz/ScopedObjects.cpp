// The scoped objects' priorities for one client's view, eight objects at a time with the AVX2
// operations where the processor has them, else four at a time with the SSE2 operations of the
// x86-64 base set: each is rounded as one float operation alone is (square root and division too),
// and they run in the order of the scalar formula, so every lane of either gives the bits one
// object alone gives.
#include "REZudizUruruz/ScopedObjects.h"

#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <limits>

#include "Engine/Core/VectorUnit.h"

namespace vosk::qv {

namespace {

using Block = ScopedObjects::Block;
constexpr size_t kLanes = ScopedObjects::kLanes;
constexpr size_t kHalf = kLanes / 2;  // the lanes of an SSE2 register

// The view, each value in all four lanes.
struct ViewLanes {
    __m128 eyeX, eyeY, eyeZ, forwardX, forwardY, forwardZ, threshold, radius, radiusSquared;
    __m128i playerId;

    explicit ViewLanes(const ScopingView& v)
        : eyeX(_mm_set1_ps(v.eye[0])), eyeY(_mm_set1_ps(v.eye[1])), eyeZ(_mm_set1_ps(v.eye[2])),
          forwardX(_mm_set1_ps(v.forward[0])), forwardY(_mm_set1_ps(v.forward[1])), forwardZ(_mm_set1_ps(v.forward[2])),
          threshold(_mm_set1_ps(v.threshold)), radius(_mm_set1_ps(v.radius)),
          radiusSquared(_mm_set1_ps(v.radiusSquared)), playerId(_mm_set1_epi32(v.playerId)) {}
};

// mask ? a : b, lane by lane.
inline __m128 select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

// The priorities of four of a block's objects for the view: 0 for what the player controls itself
// and for what lies beyond the radius (exactly at it still counts; a position that is not a
// number never does); else (in view + nearness + speed + bonus) x base priority, where in view is
// 1 when the direction to the object and the view's forward axis have a dot product of at least
// the threshold, and nearness is 1 - distance / radius. These are the block's four lanes from
// `first` on.
inline __m128 blockPriorities(const Block& b, size_t first, const ViewLanes& v) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 offsetX = _mm_sub_ps(_mm_loadu_ps(b.x + first), v.eyeX);
    const __m128 offsetY = _mm_sub_ps(_mm_loadu_ps(b.y + first), v.eyeY);
    const __m128 offsetZ = _mm_sub_ps(_mm_loadu_ps(b.z + first), v.eyeZ);
    const __m128 distanceSquared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(offsetX, offsetX), _mm_mul_ps(offsetY, offsetY)),
                                              _mm_mul_ps(offsetZ, offsetZ));
    const __m128 inReach = _mm_cmple_ps(distanceSquared, v.radiusSquared);
    __m128 distance = _mm_sqrt_ps(distanceSquared);
    distance = select(_mm_cmplt_ps(distance, _mm_set1_ps(ScopedObjects::kDistanceEpsilon)),
                      _mm_set1_ps(ScopedObjects::kNearestDistance), distance);
    const __m128 facing = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_div_ps(offsetX, distance), v.forwardX),
                                                _mm_mul_ps(_mm_div_ps(offsetY, distance), v.forwardY)),
                                     _mm_mul_ps(_mm_div_ps(offsetZ, distance), v.forwardZ));
    const __m128 inView = _mm_and_ps(_mm_cmpge_ps(facing, v.threshold), one);
    const __m128 nearness = _mm_sub_ps(one, _mm_div_ps(distance, v.radius));
    const __m128 priority =
        _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(inView, nearness), _mm_loadu_ps(b.speed + first)),
                              _mm_loadu_ps(b.bonus + first)),
                   _mm_loadu_ps(b.basePriority + first));
    const __m128i own = _mm_and_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.controlled + first)),
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b.controller + first)), v.playerId));
    return _mm_and_ps(priority, _mm_andnot_ps(_mm_castsi128_ps(own), inReach));
}

// The blocks' priorities and offered bits with the SSE2 operations, half a block at a time.
void narrowPriorities(const Block* blocks, size_t count, const ScopingView& view, float* out, uint8_t* offered) {
    const ViewLanes lanes(view);
    const __m128 zero = _mm_setzero_ps();
    for (size_t block = 0; block < count; ++block) {
        const __m128 low = blockPriorities(blocks[block], 0, lanes);
        const __m128 high = blockPriorities(blocks[block], kHalf, lanes);
        _mm_storeu_ps(out, low);
        _mm_storeu_ps(out + kHalf, high);
        out += kLanes;
        offered[block] = static_cast<uint8_t>(_mm_movemask_ps(_mm_cmpgt_ps(low, zero)) |
                                              _mm_movemask_ps(_mm_cmpgt_ps(high, zero)) << kHalf);
    }
}

// The same with the AVX2 operations, a block at a time: the lanes' operations and their order as
// blockPriorities has them (the comparisons ordered and signalling as SSE2's are).
[[gnu::target("avx2")]] void widePriorities(const Block* blocks, size_t count, const ScopingView& v, float* out,
                                            uint8_t* offered) {
    const __m256 eyeX = _mm256_set1_ps(v.eye[0]), eyeY = _mm256_set1_ps(v.eye[1]), eyeZ = _mm256_set1_ps(v.eye[2]);
    const __m256 forwardX = _mm256_set1_ps(v.forward[0]), forwardY = _mm256_set1_ps(v.forward[1]),
                 forwardZ = _mm256_set1_ps(v.forward[2]);
    const __m256 threshold = _mm256_set1_ps(v.threshold), radius = _mm256_set1_ps(v.radius),
                 radiusSquared = _mm256_set1_ps(v.radiusSquared);
    const __m256i playerId = _mm256_set1_epi32(v.playerId);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 epsilon = _mm256_set1_ps(ScopedObjects::kDistanceEpsilon);
    const __m256 nearest = _mm256_set1_ps(ScopedObjects::kNearestDistance);
    for (size_t block = 0; block < count; ++block) {
        const Block& b = blocks[block];
        const __m256 offsetX = _mm256_sub_ps(_mm256_loadu_ps(b.x), eyeX);
        const __m256 offsetY = _mm256_sub_ps(_mm256_loadu_ps(b.y), eyeY);
        const __m256 offsetZ = _mm256_sub_ps(_mm256_loadu_ps(b.z), eyeZ);
        const __m256 distanceSquared =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(offsetX, offsetX), _mm256_mul_ps(offsetY, offsetY)),
                          _mm256_mul_ps(offsetZ, offsetZ));
        const __m256 inReach = _mm256_cmp_ps(distanceSquared, radiusSquared, _CMP_LE_OS);
        __m256 distance = _mm256_sqrt_ps(distanceSquared);
        distance = _mm256_blendv_ps(distance, nearest, _mm256_cmp_ps(distance, epsilon, _CMP_LT_OS));
        const __m256 facing = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_div_ps(offsetX, distance), forwardX),
                                                          _mm256_mul_ps(_mm256_div_ps(offsetY, distance), forwardY)),
                                            _mm256_mul_ps(_mm256_div_ps(offsetZ, distance), forwardZ));
        const __m256 inView = _mm256_and_ps(_mm256_cmp_ps(facing, threshold, _CMP_GE_OS), one);
        const __m256 nearness = _mm256_sub_ps(one, _mm256_div_ps(distance, radius));
        const __m256 priority =
            _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(_mm256_add_ps(inView, nearness), _mm256_loadu_ps(b.speed)),
                                        _mm256_loadu_ps(b.bonus)),
                          _mm256_loadu_ps(b.basePriority));
        const __m256i own = _mm256_and_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.controlled)),
            _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.controller)), playerId));
        const __m256 p = _mm256_and_ps(priority, _mm256_andnot_ps(_mm256_castsi256_ps(own), inReach));
        _mm256_storeu_ps(out, p);
        out += kLanes;
        offered[block] = static_cast<uint8_t>(_mm256_movemask_ps(_mm256_cmp_ps(p, zero, _CMP_GT_OS)));
    }
}

bool sWide = zarn::wideVectorsAllowed();

// A block whose places all lie out of every reach until objects are put into them.
Block emptyBlock() {
    Block b{};
    for (float& x : b.x) x = std::numeric_limits<float>::quiet_NaN();
    return b;
}

}  // namespace

ScopedObjects::ScopedObjects() {
    static uint64_t made = 0;
    mIdentity = ++made;
}

uint32_t& ScopedObjects::slotOfId(uint16_t id) {
    std::unique_ptr<uint32_t[]>& page = mSlotOfId[id >> 8];
    if (page == nullptr) page = std::make_unique<uint32_t[]>(256);
    return page[id & 0xFF];
}

uint32_t ScopedObjects::takeSlot() {
    const auto slot = static_cast<uint32_t>(mSlots.size());
    mSlots.emplace_back();
    if (slot / kLanes == mBlocks.size()) mBlocks.push_back(emptyBlock());
    return slot;
}

void ScopedObjects::log(uint32_t slot) {
    if (mLog.size() >= 2 * kLogKept) {
        const size_t dropped = mLog.size() - kLogKept;
        mLog.erase(mLog.begin(), mLog.begin() + static_cast<std::ptrdiff_t>(dropped));
        mLogStart += dropped;
    }
    mLog.push_back(slot);
}

void ScopedObjects::clear() {
    ++mFilling;
    mOrder.clear();
    mIdsUnique = true;
}

uint32_t ScopedObjects::newSlot(zarn::io::NetworkableDescriptor* descriptor) {
    // An object without a descriptor takes a slot of its own every filling.
    uint32_t* entry = descriptor != nullptr ? &slotOfId(descriptor->mId) : nullptr;
    if (entry != nullptr && *entry != 0 && mSlots[*entry - 1].filling == mFilling) mIdsUnique = false;
    const uint32_t slot = takeSlot();
    Slot& s = mSlots[slot];
    s.descriptor = descriptor;
    s.serial = descriptor != nullptr ? descriptor->mSerial : 0;
    s.id = descriptor != nullptr ? descriptor->mId : uint16_t(0);
    if (entry != nullptr) *entry = slot + 1;
    log(slot);
    return slot;
}

void ScopedObjects::finish() {
    // Every slot's object was added again (each slot takes at most one object a filling).
    if (mOrder.size() == mSlots.size()) return;
    const auto left = [this](size_t slot) { return mSlots[slot].filling != mFilling; };
    for (size_t slot = 0; slot < mSlots.size(); ++slot)
        if (left(slot) && mSlots[slot].descriptor != nullptr) {
            uint32_t& entry = slotOfId(mSlots[slot].id);
            if (entry == slot + 1) entry = 0;
        }
    // The slots close up: the last objects move into the places of those that left.
    size_t first = 0, last = mSlots.size();
    while (true) {
        while (first < last && !left(first)) ++first;
        while (last > first && left(last - 1)) --last;
        if (first >= last) break;
        move(static_cast<uint32_t>(last - 1), static_cast<uint32_t>(first));
        --last;
    }
    const size_t count = mOrder.size();
    mSlots.resize(count);
    mBlocks.resize((count + kLanes - 1) / kLanes);
    if (count % kLanes != 0)
        for (size_t lane = count % kLanes; lane < kLanes; ++lane)
            mBlocks.back().x[lane] = std::numeric_limits<float>::quiet_NaN();
}

void ScopedObjects::move(uint32_t from, uint32_t to) {
    Slot& s = mSlots[to];
    s = mSlots[from];
    mOrder[s.place] = to;
    if (s.descriptor != nullptr) slotOfId(s.id) = to + 1;
    const Block& source = mBlocks[from / kLanes];
    Block& target = mBlocks[to / kLanes];
    const size_t a = from % kLanes, b = to % kLanes;
    target.x[b] = source.x[a];
    target.y[b] = source.y[a];
    target.z[b] = source.z[a];
    target.speed[b] = source.speed[a];
    target.bonus[b] = source.bonus[a];
    target.basePriority[b] = source.basePriority[a];
    target.controlled[b] = source.controlled[a];
    target.controller[b] = source.controller[a];
    log(to);
}

const float* ScopedObjects::priorities(const ScopingView& view) {
    constexpr size_t kBlocksPerWord = 64 / kLanes;
    mPriorities.resize(mBlocks.size() * kLanes);
    mOffered.assign((mBlocks.size() + kBlocksPerWord - 1) / kBlocksPerWord, 0);
    // A block's bits are a byte of the words (the bytes of a word run from its low end).
    static_assert(kLanes == 8 && std::endian::native == std::endian::little);
    (sWide ? widePriorities : narrowPriorities)(mBlocks.data(), mBlocks.size(), view, mPriorities.data(),
                                                reinterpret_cast<uint8_t*>(mOffered.data()));
    return mPriorities.data();
}

bool ScopedObjects::useWideLanes(bool wide) {
    sWide = wide && zarn::wideVectorsAllowed();
    return sWide;
}

float ScopedObjects::priorityOf(const ScopedObject& object, const ScopingView& view) {
    Block b = emptyBlock();
    ScopedObjects::put(b, 0, object);
    return _mm_cvtss_f32(blockPriorities(b, 0, ViewLanes(view)));
}

}  // namespace vosk::qv
