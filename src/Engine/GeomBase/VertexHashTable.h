#pragma once
// Buckets of vertices for finding equal ones while skinned blocks are built.
#include <cstdint>
#include <memory>
#include <vector>

namespace vosk::zarn::geom {

struct VertexHashEntry {
    float position[3];
    uint32_t index;
};
static_assert(sizeof(VertexHashEntry) == 16, "a vertex hash entry is 16 bytes");

class VertexHashTable {
public:
    static constexpr uint32_t NumBuckets = 4096;
    using Bucket = std::vector<VertexHashEntry>;

    VertexHashTable() : mBuckets(std::make_unique<Bucket[]>(NumBuckets)) {}

    Bucket& bucket(uint32_t i) { return mBuckets[i % NumBuckets]; }
    const Bucket& bucket(uint32_t i) const { return mBuckets[i % NumBuckets]; }

private:
    std::unique_ptr<Bucket[]> mBuckets;
};

}  // namespace vosk::zarn::geom
