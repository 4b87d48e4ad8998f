#include "Engine/GeomBase/Bsp.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/SamePathEveryInput.h"
#include "Engine/Io/ArrayBlock.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/MathUtils.h"

namespace vosk::zarn::io {

template <>
struct BlockElement<geom::BspNode::Face> {
    static constexpr uint32_t size = 32;
    KORRIN_SAME_PATH_EVERY_INPUT static void encode(const geom::BspNode::Face& f, uint8_t* out) {
        BlockElement<Vec3>::encode(f.normal, out);
        BlockElement<uint32_t>::encode(f.queryStamp, out + 12);
        for (int i = 0; i < 3; ++i)
            BlockElement<uint32_t>::encode(static_cast<uint32_t>(f.vertex[i]), out + 16 + 4 * i);
        BlockElement<uint32_t>::encode(static_cast<uint32_t>(f.material), out + 28);
    }
    KORRIN_SAME_PATH_EVERY_INPUT static void decode(const uint8_t* in, geom::BspNode::Face& f) {
        BlockElement<Vec3>::decode(in, f.normal);
        BlockElement<uint32_t>::decode(in + 12, f.queryStamp);
        uint32_t word = 0;
        for (int i = 0; i < 3; ++i) {
            BlockElement<uint32_t>::decode(in + 16 + 4 * i, word);
            f.vertex[i] = static_cast<int32_t>(word);
        }
        BlockElement<uint32_t>::decode(in + 28, word);
        f.material = static_cast<int32_t>(word);
    }
};

}  // namespace vosk::zarn::io

namespace vosk::zarn::geom {

std::vector<const BspNode::Face*>* Bsp::m_argFaces = nullptr;
Vec3 Bsp::m_argPosition(0.0f, 0.0f, 0.0f);
Vec3 Bsp::m_argPositionAndDirection(0.0f, 0.0f, 0.0f);
Vec3 Bsp::m_argDirection(0.0f, 0.0f, 0.0f);
uint64_t Bsp::m_totalCheckedFaces = 0;

namespace {

using FaceCodec = io::BlockElement<BspNode::Face>;

// Numbers the queries; a face whose stamp equals it has been looked at by the running query.
uint32_t gBspQueryCounter = 0;

enum BspSide { kBspFront = 1, kBspBack = 2, kBspSpanning = 3 };

// The side of the plane the face's corners lie on, corner by corner: spanning as soon as a corner
// lies on another side than the one before it.
int bspFaceSide(const BspNode::Face& face, const std::vector<CollisionVertex>& vertices, const Vec3& point,
                const Vec3& normal) {
    int side = 0;
    for (int i = 0; i < 3; ++i) {
        const float distance = (vertices[static_cast<size_t>(face.vertex[i])].getPosition() - point).dot(normal);
        const int here = distance < 0.0f ? kBspBack : kBspFront;
        if (i == 0)
            side = here;
        else if (here != side)
            return kBspSpanning;
    }
    return side;
}

// The same sides as bspFaceSide for a step along one axis only, from the faces' corners along that
// axis, counted over a node's faces for one candidate plane. (corner - point) . step is then
// (corner[a] - point[a]) step[a] plus zeros, so it has that sign; a corner with another coordinate
// that is not finite gives NaN there, which bspFaceSide counts as front.
// Whether a plane that leaves `count` of the leaf's `n` faces on one side splits them more evenly
// than the best score so far; it then becomes the best.
bool moreEven(float n, uint32_t count, float& bestScore) {
    const float score = std::fabs(static_cast<float>(count) / n - 0.5f);
    if (!(score < bestScore)) return false;
    bestScore = score;
    return true;
}

struct AxisCorner {
    float along;
    bool front;  // another coordinate is not finite
};

KORRIN_SAME_PATH_EVERY_INPUT
void countAxisSides(const std::vector<AxisCorner>& corners, float point, float step, uint32_t& front, uint32_t& back) {
    for (size_t f = 0; f + 2 < corners.size(); f += 3) {
        int side = 0;
        for (size_t i = 0; i < 3; ++i) {
            const AxisCorner& c = corners[f + i];
            const int here = !c.front && (c.along - point) * step < 0.0f ? kBspBack : kBspFront;
            if (i == 0) {
                side = here;
            } else if (here != side) {
                side = kBspSpanning;
                break;
            }
        }
        if (side & kBspFront) ++front;
        if (side & kBspBack) ++back;
    }
}

// How many of the ascending keys lie below `at` (none for NaN): a binary search whose steps
// depend on the number of keys alone, the comparison choosing between two offsets.
KORRIN_SAME_PATH_EVERY_INPUT
uint32_t countBelow(const std::vector<float>& keys, float at) {
    if (keys.empty()) return 0;
    const float* base = keys.data();
    for (size_t length = keys.size(); length > 1;) {
        const size_t half = length / 2;
        base += base[half - 1] < at ? half : 0;
        length -= half;
    }
    return static_cast<uint32_t>(base - keys.data()) + (*base < at ? 1u : 0u);
}

// How many of the keys, in any order, lie below `at`.
KORRIN_SAME_PATH_EVERY_INPUT
uint32_t countBelowUnsorted(const std::vector<float>& keys, float at) {
    uint32_t below = 0;
    for (float key : keys) below += key < at ? 1u : 0u;
    return below;
}

// Each listed face's lowest and highest key, looked up by the face's position in the face array.
KORRIN_SAME_PATH_EVERY_INPUT
void gatherFaceKeys(BspNode::Face* const* faces, uint32_t count, const BspNode::Face* first, const float* lowest,
                    const float* highest, float* faceLowest, float* faceHighest) {
    for (uint32_t i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(faces[i] - first);
        faceLowest[i] = lowest[at];
        faceHighest[i] = highest[at];
    }
}

// The faces, in their order, that have a corner at or past the plane at `at` (front) and those that
// have one below it (back), from each face's lowest and highest key (never NaN): a face whose
// highest key is below lies behind, one whose lowest is not lies in front, any other spans both.
// Both lists have room for every face; the counts come back.
KORRIN_SAME_PATH_EVERY_INPUT
void sideFacesByKeys(BspNode::Face* const* faces, uint32_t count, const float* lowest, const float* highest, float at,
                     BspNode::Face** front, uint32_t& frontCount, BspNode::Face** back, uint32_t& backCount) {
    uint32_t inFront = 0, behind = 0;
    for (uint32_t i = 0; i < count; ++i) {
        front[inFront] = faces[i];
        back[behind] = faces[i];
        inFront += highest[i] < at ? 0u : 1u;
        behind += lowest[i] < at ? 1u : 0u;
    }
    frontCount = inFront;
    backCount = behind;
}

// The stream's 4-byte face indexes of a leaf into `out`; answers the largest (0 for none).
KORRIN_SAME_PATH_EVERY_INPUT
uint32_t decodeFaceIndexes(const uint8_t* bytes, uint32_t count, uint32_t* out) {
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        io::BlockElement<uint32_t>::decode(bytes + size_t(i) * 4, out[i]);
        largest = std::max(largest, out[i]);
    }
    return largest;
}

// The faces at the indexes (every one below the face count).
KORRIN_SAME_PATH_EVERY_INPUT
void faceAddresses(const uint32_t* indexes, size_t count, BspNode::Face* faces, BspNode::Face** out) {
    for (size_t i = 0; i < count; ++i) out[i] = faces + indexes[i];
}

// Each face's position in the face array as 4 bytes; false when a face is not in the array (the
// bytes written are then not all positions).
KORRIN_SAME_PATH_EVERY_INPUT
bool encodeFaceIndexes(BspNode::Face* const* faces, uint32_t count, const BspNode::Face* first, uint32_t faceCount,
                       uint8_t* out) {
    bool all = true;
    const auto base = reinterpret_cast<uintptr_t>(first);
    for (uint32_t i = 0; i < count; ++i) {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(faces[i]) - base;
        const uintptr_t index = offset / sizeof(BspNode::Face);
        all = all & (index < faceCount) & (offset % sizeof(BspNode::Face) == 0);
        io::BlockElement<uint32_t>::encode(static_cast<uint32_t>(index), out + size_t(i) * 4);
    }
    return all;
}

// A walk sorts the keys once it has counted this many candidates over them as they are: most
// walks end sooner (a step too small for the coordinates), and sorting costs a few such counts.
constexpr int kCandidatesBeforeSorting = 16;

// Walks down while the segment stays on one side of the planes; only a node whose plane it
// crosses calls itself, for the front, before going on into the back.
void bspVisit(BspNode* node) {
    while (node != nullptr) {
        if (node->faceCount > 0) {
            for (uint32_t i = 0; i < node->faceCount; ++i) {
                BspNode::Face* face = node->faces[i];
                if (face->queryStamp == gBspQueryCounter) continue;
                face->queryStamp = gBspQueryCounter;
                if (face->normal.dot(Bsp::m_argDirection) < 0.0f) Bsp::m_argFaces->push_back(face);
            }
            return;
        }
        const Vec3& at = node->planePoint;
        const Vec3& normal = node->planeNormal;
        const Vec3& start = Bsp::m_argPosition;
        const Vec3& end = Bsp::m_argPositionAndDirection;
        // (p - planePoint) . planeNormal < 0, term by term in the order the vector product takes them.
        const bool startBehind =
            (start.x - at.x) * normal.x + (start.y - at.y) * normal.y + (start.z - at.z) * normal.z < 0.0f;
        const bool endBehind = (end.x - at.x) * normal.x + (end.y - at.y) * normal.y + (end.z - at.z) * normal.z < 0.0f;
        if (startBehind != endBehind) {
            bspVisit(node->front);
            node = node->back;
        } else {
            node = startBehind ? node->back : node->front;
        }
    }
}

// ---- Stream form -------------------------------------------------------------------------------

// Writes into a buffer made for the whole tree at once.
class BspByteWriter {
public:
    explicit BspByteWriter(size_t bytes) : mBytes(bytes) {}
    void u8(uint8_t v) { *take(1) = v; }
    void u32(uint32_t v) { io::BlockElement<uint32_t>::encode(v, take(4)); }
    void vec3(const Vec3& v) { io::BlockElement<Vec3>::encode(v, take(12)); }
    void face(const BspNode::Face& f) { FaceCodec::encode(f, take(FaceCodec::size)); }
    const uint8_t* data() const { return mBytes.data(); }
    size_t size() const { return mUsed; }
    // The next `n` bytes, to be written in place (the buffer grows should it be short).
    uint8_t* take(size_t n) {
        if (mUsed + n > mBytes.size()) mBytes.resize(std::max(mUsed + n, 2 * mBytes.size()));
        uint8_t* at = mBytes.data() + mUsed;
        mUsed += n;
        return at;
    }

private:
    std::vector<uint8_t> mBytes;
    size_t mUsed = 0;
};

// The bytes of a node without its references: point, normal, reference count and the presence
// byte that announces it.
constexpr uint64_t kNodeBytes = 12 + 12 + 4 + 1;

// A node as read from the stream, before anything is allocated for the tree.
struct BspStreamNode {
    Vec3 point{0.0f, 0.0f, 0.0f};
    Vec3 normal{0.0f, 0.0f, 0.0f};
    uint32_t firstReference = 0;
    uint32_t faceCount = 0;
    int64_t front = -1;  // index into the parsed nodes
    int64_t back = -1;
};

// Reads and checks a whole tree; on success the parts are ready to be linked, on failure
// `reason` says why and nothing of the tree exists yet.
class BspStreamParser {
public:
    explicit BspStreamParser(io::IStream* stream) : mStream(stream) {}

    bool parse() {
        if (!u32(faceReferenceCount) || !u32(nodeCount) || !u32(faceCount))
            return fail("the stream ends in the counts");
        const uint64_t faceBytes = uint64_t(faceCount) * FaceCodec::size;
        if (faceBytes > mStream->getAvailableBytes())
            return fail("face count " + std::to_string(faceCount) + " needs " + std::to_string(faceBytes) +
                        " bytes, the stream has " + std::to_string(mStream->getAvailableBytes()));
        std::vector<uint8_t> raw(static_cast<size_t>(faceBytes));
        if (faceBytes != 0 && mStream->read(raw.data(), static_cast<uint32_t>(faceBytes)) != faceBytes)
            return fail("the stream ends in the faces");
        faces.resize(faceCount);
        // A face's normal is kept as stored: a degenerate face's normal is no number in a tree the
        // builder made, and such a tree reads back as it was saved.
        for (uint32_t i = 0; i < faceCount; ++i) FaceCodec::decode(raw.data() + size_t(i) * FaceCodec::size, faces[i]);
        // Room for what the counts promise, as far as the bytes left can hold it (a node takes at
        // least its point, normal, count and presence byte, a reference four bytes).
        const uint64_t left = mStream->getAvailableBytes();
        nodes.reserve(static_cast<size_t>(std::min<uint64_t>(nodeCount, left / kNodeBytes)) + 1);
        references.reserve(static_cast<size_t>(std::min<uint64_t>(faceReferenceCount, left / 4)));
        nodes.emplace_back();  // the root
        if (!parseNode(0, 0)) return false;
        if (nodes.size() - 1 != nodeCount)
            return fail(std::to_string(nodes.size() - 1) + " nodes below the root, the node count says " +
                        std::to_string(nodeCount));
        return true;
    }

    uint32_t faceReferenceCount = 0;
    uint32_t nodeCount = 0;
    uint32_t faceCount = 0;
    std::vector<BspNode::Face> faces;
    std::vector<BspStreamNode> nodes;  // depth first; [0] is the root
    std::vector<uint32_t> references;  // the leaves' face indexes, leaf after leaf
    std::string reason;

private:
    bool fail(std::string why) {
        reason = std::move(why);
        return false;
    }
    bool u32(uint32_t& v) { return io::safeRead(mStream, v); }
    // Reads the presence byte of a child and the child; false on failure.
    bool parseChild(size_t parent, int depth, bool front) {
        uint8_t present = 0;
        if (mStream->read(&present, 1) != 1) return fail("the stream ends in a node");
        if (present > 1) return fail("child flag " + std::to_string(present) + " is neither 0 nor 1");
        if (present == 0) return true;
        if (depth + 1 >= Bsp::kMaxDepth)
            return fail("the tree is deeper than " + std::to_string(Bsp::kMaxDepth) + " levels");
        if (nodes.size() - 1 >= nodeCount) return fail("more nodes than the node count " + std::to_string(nodeCount));
        const size_t child = nodes.size();
        nodes.emplace_back();
        (front ? nodes[parent].front : nodes[parent].back) = static_cast<int64_t>(child);
        return parseNode(child, depth + 1);
    }
    bool parseNode(size_t index, int depth) {
        BspStreamNode node;
        uint32_t count = 0;
        uint8_t head[28];  // point, normal, reference count
        if (mStream->read(head, sizeof head) != sizeof head) return fail("the stream ends in a node");
        io::BlockElement<Vec3>::decode(head, node.point);
        io::BlockElement<Vec3>::decode(head + 12, node.normal);
        io::BlockElement<uint32_t>::decode(head + 24, count);
        const float plane[6] = {node.point.x, node.point.y, node.point.z, node.normal.x, node.normal.y, node.normal.z};
        if (!allFinite(plane, 6)) return fail("node " + std::to_string(index) + "'s plane is not finite");
        const uint64_t listBytes = uint64_t(count) * 4;
        if (listBytes > mStream->getAvailableBytes())
            return fail("a leaf of " + std::to_string(count) + " faces needs " + std::to_string(listBytes) +
                        " bytes, the stream has " + std::to_string(mStream->getAvailableBytes()));
        if (uint64_t(references.size()) + count > faceReferenceCount)
            return fail("the leaves hold more face references than the count " + std::to_string(faceReferenceCount));
        node.firstReference = static_cast<uint32_t>(references.size());
        node.faceCount = count;
        mList.resize(static_cast<size_t>(listBytes));
        if (listBytes != 0 && mStream->read(mList.data(), static_cast<uint32_t>(listBytes)) != listBytes)
            return fail("the stream ends in a node");
        const size_t first = references.size();
        references.resize(first + count);
        if (decodeFaceIndexes(mList.data(), count, references.data() + first) >= faceCount && count != 0)
            for (size_t i = first;; ++i)
                if (references[i] >= faceCount)
                    return fail("face index " + std::to_string(references[i]) + " is not below the face count " +
                                std::to_string(faceCount));
        nodes[index].point = node.point;
        nodes[index].normal = node.normal;
        nodes[index].firstReference = node.firstReference;
        nodes[index].faceCount = node.faceCount;
        return parseChild(index, depth, true) && parseChild(index, depth, false);
    }

    io::IStream* mStream;
    std::vector<uint8_t> mList;  // the bytes of the leaf being read
};

}  // namespace

// ---- Building ----------------------------------------------------------------------------------

void Bsp::releaseBuiltNode(BspNode& node) {
    delete[] node.faces;
    node.faces = nullptr;
    if (node.front != nullptr) releaseBuiltNode(*node.front);
    if (node.back != nullptr) releaseBuiltNode(*node.back);
    node.front = node.back = nullptr;
}

void Bsp::destroy() {
    if (mLoadedFromStream) {
        mNodeBlock.reset();
        mFaceReferences.reset();
    } else {
        releaseBuiltNode(mRoot);
        mBuiltNodeBlocks.clear();
        mBuiltNodesLeft = 0;
    }
    mFaces.reset();
    mRoot = BspNode();
    mLoadedFromStream = false;
    mFaceCount = 0;
    mNodeCount = 0;
    mFaceReferenceCount = 0;
    mSideTests = 0;
    mVerticesNeeded = 0;
    mOpenLeaves.clear();
    mOpenLeavesKnown = false;
}

void Bsp::swap(Bsp& other) noexcept {
    // Nodes point at their children and faces only, never at the root, so the roots move freely.
    std::swap(mLoadedFromStream, other.mLoadedFromStream);
    std::swap(mRoot, other.mRoot);
    std::swap(mFaceCount, other.mFaceCount);
    std::swap(mFaces, other.mFaces);
    std::swap(mNodeCount, other.mNodeCount);
    std::swap(mNodeBlock, other.mNodeBlock);
    std::swap(mFaceReferences, other.mFaceReferences);
    std::swap(mBuiltNodeBlocks, other.mBuiltNodeBlocks);
    std::swap(mBuiltNodesLeft, other.mBuiltNodesLeft);
    std::swap(mFaceReferenceCount, other.mFaceReferenceCount);
    std::swap(mSideTests, other.mSideTests);
    std::swap(mVerticesNeeded, other.mVerticesNeeded);
    // A list may hold its tree's root, whose address the swap changes.
    mOpenLeaves.clear();
    other.mOpenLeaves.clear();
    mOpenLeavesKnown = other.mOpenLeavesKnown = false;
}

BspNode::Face** Bsp::allocateNewFaceList(int count) {
    mFaceReferenceCount += static_cast<uint32_t>(count);
    return count > 0 ? new BspNode::Face*[static_cast<size_t>(count)] : nullptr;
}

BspNode* Bsp::allocateNewBspNode(BspNode::Face* const* faces, uint32_t count, BspNode::Face** list) {
    if (mBuiltNodesLeft == 0) {
        // Each block as large as the tree so far (within bounds), so a tree of n nodes takes
        // about log n blocks.
        const size_t size = std::clamp<size_t>(mNodeCount, 16, 4096);
        mBuiltNodeBlocks.push_back(std::make_unique<BspNode[]>(size));
        mBuiltNodesLeft = size;
    }
    BspNode* node = &mBuiltNodeBlocks.back()[--mBuiltNodesLeft];
    if (list != nullptr) {
        mFaceReferenceCount += count;
    } else {
        list = allocateNewFaceList(static_cast<int>(count));
        std::copy(faces, faces + count, list);
    }
    node->faces = list;
    node->faceCount = count;
    ++mNodeCount;
    return node;
}

bool Bsp::addFaces(const std::vector<CollisionVertex>& vertices, const std::vector<BspNode::Face>& faces) {
    if (mRoot.faces != nullptr || mFaceCount != 0 || mLoadedFromStream || mRoot.front != nullptr ||
        mRoot.back != nullptr)
        return false;
    size_t needed = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        for (int32_t corner : faces[i].vertex) {
            if (corner < 0 || static_cast<size_t>(corner) >= vertices.size()) {
                streamError() << "Bsp::addFaces: face " << i << " has corner " << corner << ", not one of the "
                              << vertices.size() << " vertices; no face added";
                return false;
            }
            needed = std::max(needed, static_cast<size_t>(corner) + 1);
        }
    }
    mVerticesNeeded = needed;
    mFaceCount = static_cast<uint32_t>(faces.size());
    if (mFaceCount != 0) mFaces.reset(new BspNode::Face[mFaceCount]);
    mRoot.faces = allocateNewFaceList(static_cast<int>(mFaceCount));
    for (uint32_t i = 0; i < mFaceCount; ++i) {
        BspNode::Face& face = mFaces[i];
        face = faces[i];
        const Vec3 a = vertices[static_cast<size_t>(face.vertex[0])].getPosition();
        const Vec3 b = vertices[static_cast<size_t>(face.vertex[1])].getPosition();
        const Vec3 c = vertices[static_cast<size_t>(face.vertex[2])].getPosition();
        face.normal = normalisedByEngineRule(crossProduct(c - b, b - a));
        face.queryStamp = 0;
        mRoot.addFace(&face);
    }
    mOpenLeaves.clear();
    if (isOpen(mRoot, 0)) mOpenLeaves.push_back({&mRoot, 0});
    mOpenLeavesKnown = true;
    return true;
}

struct Bsp::SplitScratch {
    std::vector<AxisCorner> corners;
    std::vector<float> faceLowest, faceHighest;  // per face of the leaf, as an axis sees them
    std::vector<float> lowest, highest;          // the same, ascending
    std::vector<BspNode::Face*> frontFaces, backFaces;
    std::vector<OpenLeaf> nextOpenLeaves;
    // Per face of the tree (by its position in the face array), its lowest and highest corner along
    // an axis as a unit step sees them; empty until a split along that axis needs them. The
    // corners do not move during a run of passes, so each face's keys are worked out once.
    std::vector<float> axisLowest[3], axisHighest[3];
};

void Bsp::collectOpenLeaves(BspNode& node, int depth) {
    if (node.faceCount != 0) {
        if (isOpen(node, depth)) mOpenLeaves.push_back({&node, depth});
        return;
    }
    if (node.front != nullptr) collectOpenLeaves(*node.front, depth + 1);
    if (node.back != nullptr) collectOpenLeaves(*node.back, depth + 1);
}

void Bsp::autoAddSplitPlane(const std::vector<CollisionVertex>& vertices, const Vec3& start, const Vec3& end,
                            const Vec3& step) {
    SplitScratch scratch;
    addSplitPass(vertices, start, end, step, scratch);
}

void Bsp::autoAddSplitPlanes(const std::vector<CollisionVertex>& vertices, const Vec3& start, const Vec3& end,
                             const std::vector<Vec3>& steps) {
    SplitScratch scratch;
    for (const Vec3& step : steps) addSplitPass(vertices, start, end, step, scratch);
}

void Bsp::addSplitPass(const std::vector<CollisionVertex>& vertices, const Vec3& start, const Vec3& end,
                       const Vec3& step, SplitScratch& scratch) {
    if (mLoadedFromStream) {
        streamError() << "Bsp::autoAddSplitPlane: a tree read from a stream is not split further";
        return;
    }
    if (vertices.size() < mVerticesNeeded) {
        streamError() << "Bsp::autoAddSplitPlane: " << vertices.size() << " vertices, the faces use "
                      << mVerticesNeeded;
        return;
    }
    // Once a budget is spent no leaf can be split any more, so a walk over the tree would change
    // nothing (a huge box asks for up to kMaxDepth passes).
    if (mSideTests >= sideTestBudget() || uint64_t(mFaceReferenceCount) + kMinSplitFaces > referenceBudget()) return;
    if (!mOpenLeavesKnown) {
        mOpenLeaves.clear();
        collectOpenLeaves(mRoot, 0);
        mOpenLeavesKnown = true;
    }
    // Every leaf in depth-first order, as a walk over the whole tree would meet them; the leaves a
    // split makes wait for the next pass. A leaf with fewer faces, or at the depth bound, never
    // splits, and a split's children have no more faces than the leaf they came from.
    std::vector<OpenLeaf>& next = scratch.nextOpenLeaves;
    next.clear();
    next.reserve(mOpenLeaves.size() * 2);
    for (const OpenLeaf& leaf : mOpenLeaves) {
        splitLeaf(*leaf.node, leaf.depth, vertices, start, end, step, scratch);
        if (leaf.node->faceCount != 0) {
            next.push_back(leaf);
            continue;
        }
        for (BspNode* child : {leaf.node->front, leaf.node->back})
            if (child != nullptr && isOpen(*child, leaf.depth + 1)) next.push_back({child, leaf.depth + 1});
    }
    mOpenLeaves.swap(next);
}

uint64_t Bsp::referenceBudget() const { return uint64_t(kMaxReferencesPerFace) * mFaceCount + 1024; }

uint64_t Bsp::sideTestBudget() const { return kMaxSideTestsPerFace * mFaceCount + 65536; }

void Bsp::splitLeaf(BspNode& node, int depth, const std::vector<CollisionVertex>& vertices, const Vec3& start,
                    const Vec3& end, const Vec3& step, SplitScratch& scratch) {
    if (!isOpen(node, depth)) return;
    // A split adds at least the leaf's own faces to the lists.
    const uint64_t budget = referenceBudget();
    if (uint64_t(mFaceReferenceCount) + node.faceCount > budget) return;
    const uint64_t testBudget = sideTestBudget();
    if (mSideTests >= testBudget) return;

    Vec3 point = start;
    for (int i = 0; i < 3; ++i)
        if (step[i] == 0.0f) point[i] = 0.0f;
    Vec3 bestPoint = point;
    float bestScore = 10.0f;
    // A step along one axis (as every split schedule makes) looks at the corners along it only.
    int axis = -1;
    for (int i = 0; i < 3; ++i)
        if (step[i] != 0.0f) axis = axis < 0 ? i : 3;
    // With a step of at least 1 along that axis, (corner - point) . step < 0 exactly when the
    // corner's coordinate is below the point's, whatever the point: the other terms are zeros, or
    // NaN for a corner with another coordinate that is not finite (never behind), the product
    // cannot round to zero, and infinities and NaN fall on the same side both ways. A face then
    // has a corner behind the plane when its lowest coordinate is below the point, and all of them
    // when its highest is, a corner that is never behind counting as +infinity. A long walk sorts
    // them, so that both counts take a binary search per candidate instead of a look at every
    // corner; the split itself reads each face's side from the two.
    const bool oneAxis = axis >= 0 && axis < 3;
    const bool byKeys = oneAxis && step[axis] >= 1.0f;
    gatherSplitKeys(node, oneAxis ? axis : -1, byKeys, vertices, scratch);
    // The walk ends after kMaxCandidates planes, and at the plane that spends the rest of the
    // build's tests (each plane costs one test per face); a step without a positive component
    // could never pass end, so it tries its first plane only.
    const uint64_t testsLeft = testBudget - mSideTests;
    const uint64_t plannable = (testsLeft + node.faceCount - 1) / node.faceCount;
    const bool advances = step.x > 0.0f || step.y > 0.0f || step.z > 0.0f;
    const int lastCandidate = !advances ? 1 : static_cast<int>(std::min<uint64_t>(kMaxCandidates, plannable));
    const int candidates =
        byKeys ? walkSplitKeys(node, axis, end, step, lastCandidate, bestScore, bestPoint, scratch)
               : walkSplitSides(node, axis, point, end, step, lastCandidate, vertices, bestScore, bestPoint, scratch);
    mSideTests += uint64_t(node.faceCount) * uint64_t(candidates);
    if (bestScore == 10.0f) streamError() << "no splitplane found";
    divideLeaf(node, bestPoint, step, byKeys ? axis : -1, vertices, budget, scratch);
}

void Bsp::gatherSplitKeys(const BspNode& node, int axis, bool byKeys, const std::vector<CollisionVertex>& vertices,
                          SplitScratch& scratch) const {
    std::vector<AxisCorner>& corners = scratch.corners;
    corners.clear();
    if (byKeys) {
        std::vector<float>& axisLowest = scratch.axisLowest[axis];
        std::vector<float>& axisHighest = scratch.axisHighest[axis];
        if (axisLowest.empty()) {
            constexpr float never = std::numeric_limits<float>::infinity();
            axisLowest.resize(mFaceCount);
            axisHighest.resize(mFaceCount);
            for (uint32_t f = 0; f < mFaceCount; ++f) {
                float low = never, high = -never;
                for (int k = 0; k < 3; ++k) {
                    const Vec3 p = vertices[static_cast<size_t>(mFaces[f].vertex[k])].getPosition();
                    const bool neverBehind =
                        std::isnan(p[axis]) || !std::isfinite(p[(axis + 1) % 3]) || !std::isfinite(p[(axis + 2) % 3]);
                    const float key = neverBehind ? never : p[axis];
                    low = std::min(low, key);
                    high = std::max(high, key);
                }
                axisLowest[f] = low;
                axisHighest[f] = high;
            }
        }
        scratch.faceLowest.resize(node.faceCount);
        scratch.faceHighest.resize(node.faceCount);
        gatherFaceKeys(node.faces, node.faceCount, mFaces.get(), axisLowest.data(), axisHighest.data(),
                       scratch.faceLowest.data(), scratch.faceHighest.data());
    } else if (axis >= 0) {
        corners.reserve(size_t(node.faceCount) * 3);
        for (uint32_t i = 0; i < node.faceCount; ++i)
            for (int k = 0; k < 3; ++k) {
                const Vec3 p = vertices[static_cast<size_t>(node.faces[i]->vertex[k])].getPosition();
                corners.push_back({p[axis], !std::isfinite(p[(axis + 1) % 3]) || !std::isfinite(p[(axis + 2) % 3])});
            }
    }
}

int Bsp::walkSplitKeys(const BspNode& node, int axis, const Vec3& end, const Vec3& step, int lastCandidate,
                       float& bestScore, Vec3& best, SplitScratch& scratch) const {
    const float n = static_cast<float>(node.faceCount);
    int candidate = 1;
    // The same walk along the axis alone: the other coordinates of the point stay 0, so they
    // pass end either from the first step on or never. A candidate whose counts equal the one
    // before it has the same scores, which cannot beat the best.
    bool othersPastEnd = false;
    for (int i = 0; i < 3; ++i)
        if (i != axis && 0.0f > end[i]) othersPastEnd = true;
    const float along = step[axis];
    float at = best[axis], bestAt = at;
    uint32_t lastFront = ~0u, lastBack = ~0u;
    const auto record = [&](uint32_t front, uint32_t back) {
        if (front == lastFront && back == lastBack) return;
        lastFront = front;
        lastBack = back;
        if (moreEven(n, front, bestScore)) bestAt = at;
        if (moreEven(n, back, bestScore)) bestAt = at;
    };
    // Moves to the next candidate; false where the walk ends instead.
    const auto advance = [&]() {
        const float next = at + along;
        if (next == at || !std::isfinite(next)) return false;
        at = next;
        return !(at > end[axis] || othersPastEnd);
    };
    // The first candidates over the keys as they are.
    bool walking = true;
    for (; candidate <= kCandidatesBeforeSorting; ++candidate) {
        record(node.faceCount - countBelowUnsorted(scratch.faceHighest, at),
               countBelowUnsorted(scratch.faceLowest, at));
        if (candidate == lastCandidate || !advance()) {
            walking = false;
            break;
        }
    }
    if (walking) {
        scratch.lowest.assign(scratch.faceLowest.begin(), scratch.faceLowest.end());
        scratch.highest.assign(scratch.faceHighest.begin(), scratch.faceHighest.end());
        std::sort(scratch.lowest.begin(), scratch.lowest.end());
        std::sort(scratch.highest.begin(), scratch.highest.end());
        // Sorted, the counts stay as they are while the point has not passed the smallest key
        // of either list that was not below it when they were counted (NaN: not counted yet).
        float sameCountsUpTo = std::numeric_limits<float>::quiet_NaN();
        for (;; ++candidate) {
            if (!(at <= sameCountsUpTo)) {
                const uint32_t front = node.faceCount - countBelow(scratch.highest, at);
                const uint32_t back = countBelow(scratch.lowest, at);
                const uint32_t allBehind = node.faceCount - front;
                constexpr float never = std::numeric_limits<float>::infinity();
                sameCountsUpTo = std::min(back < node.faceCount ? scratch.lowest[back] : never,
                                          allBehind < node.faceCount ? scratch.highest[allBehind] : never);
                record(front, back);
            }
            if (candidate == lastCandidate || !advance()) break;
        }
    }
    best[axis] = bestAt;
    return candidate;
}

int Bsp::walkSplitSides(const BspNode& node, int axis, Vec3 point, const Vec3& end, const Vec3& step, int lastCandidate,
                        const std::vector<CollisionVertex>& vertices, float& bestScore, Vec3& best,
                        SplitScratch& scratch) const {
    const float n = static_cast<float>(node.faceCount);
    for (int candidate = 1;; ++candidate) {
        uint32_t front = 0, back = 0;
        if (!scratch.corners.empty()) {
            countAxisSides(scratch.corners, point[axis], step[axis], front, back);
        } else {
            for (uint32_t i = 0; i < node.faceCount; ++i) {
                const int side = bspFaceSide(*node.faces[i], vertices, point, step);
                if (side & kBspFront) ++front;
                if (side & kBspBack) ++back;
            }
        }
        if (moreEven(n, front, bestScore)) best = point;
        if (moreEven(n, back, bestScore)) best = point;
        // The walk also ends where a step no longer moves the point (coordinates too large for
        // it) or the point leaves the finite numbers or passes end.
        if (candidate == lastCandidate) return candidate;
        const Vec3 next = point + step;
        if (next == point || !allFinite(next)) return candidate;
        point = next;
        if (point.x > end.x || point.y > end.y || point.z > end.z) return candidate;
    }
}

void Bsp::divideLeaf(BspNode& node, const Vec3& bestPoint, const Vec3& step, int axis,
                     const std::vector<CollisionVertex>& vertices, uint64_t budget, SplitScratch& scratch) {
    node.planePoint = bestPoint;
    node.planeNormal = step;
    // The sides' lists have room for every face of the leaf; frontCount and backCount say how many
    // each holds.
    std::vector<BspNode::Face*>& frontFaces = scratch.frontFaces;
    std::vector<BspNode::Face*>& backFaces = scratch.backFaces;
    if (frontFaces.size() < node.faceCount) {
        frontFaces.resize(node.faceCount);
        backFaces.resize(node.faceCount);
    }
    uint32_t frontCount = 0, backCount = 0;
    if (axis >= 0) {
        sideFacesByKeys(node.faces, node.faceCount, scratch.faceLowest.data(), scratch.faceHighest.data(),
                        bestPoint[axis], frontFaces.data(), frontCount, backFaces.data(), backCount);
    } else {
        for (uint32_t i = 0; i < node.faceCount; ++i) {
            BspNode::Face* face = node.faces[i];
            const int side = bspFaceSide(*face, vertices, bestPoint, step);
            if (side & kBspFront) frontFaces[frontCount++] = face;
            if (side & kBspBack) backFaces[backCount++] = face;
        }
    }
    if (uint64_t(mFaceReferenceCount) + frontCount + backCount > budget) {
        node.planePoint = Vec3(0.0f, 0.0f, 0.0f);
        node.planeNormal = Vec3(0.0f, 0.0f, 0.0f);
        return;  // stays a leaf
    }
    // A child that keeps every face of the leaf (the sides keep the leaf's order) takes over its list.
    BspNode::Face** spare = node.faces;
    const auto child = [&](const std::vector<BspNode::Face*>& faces, uint32_t count) {
        if (spare == nullptr || count != node.faceCount) return allocateNewBspNode(faces.data(), count);
        BspNode* taker = allocateNewBspNode(faces.data(), count, spare);
        spare = nullptr;
        return taker;
    };
    if (frontCount != 0) node.front = child(frontFaces, frontCount);
    if (backCount != 0) node.back = child(backFaces, backCount);
    delete[] spare;
    node.faces = nullptr;
    node.faceCount = 0;
}

// ---- Query -------------------------------------------------------------------------------------

bool Bsp::getCollidingFaces(std::vector<const BspNode::Face*>& faces, const Vec3& position,
                            const Vec3& positionAndDirection) {
    // Stamp 0 marks faces no query has looked at, so the counter skips it when it wraps.
    if (++gBspQueryCounter == 0) gBspQueryCounter = 1;
    m_argFaces = &faces;
    m_argPosition = position;
    m_argPositionAndDirection = positionAndDirection;
    m_argDirection = positionAndDirection - position;
    bspVisit(&mRoot);
    m_totalCheckedFaces += faces.size();
    return true;
}

// ---- Stream form -------------------------------------------------------------------------------

int Bsp::findFaceIndex(const BspNode::Face* face) const {
    const auto at = reinterpret_cast<uintptr_t>(face);
    const auto first = reinterpret_cast<uintptr_t>(mFaces.get());
    if (mFaces != nullptr && at >= first && at < first + uintptr_t(mFaceCount) * sizeof(BspNode::Face))
        return static_cast<int>((at - first) / sizeof(BspNode::Face));
    streamError() << "notfound";
    return 0;
}

bool Bsp::save(io::IStream* stream) const {
    // Every node's references, to size the buffer (a built tree's reference count also counts the
    // lists of the leaves it has split since).
    std::vector<const BspNode*> pending;
    uint64_t references = 0;
    pending.push_back(&mRoot);
    while (!pending.empty()) {
        const BspNode* node = pending.back();
        pending.pop_back();
        references += node->faceCount;
        if (node->front != nullptr) pending.push_back(node->front);
        if (node->back != nullptr) pending.push_back(node->back);
    }
    BspByteWriter out(12 + size_t(mFaceCount) * FaceCodec::size + (size_t(mNodeCount) + 1) * (kNodeBytes + 1) +
                      size_t(references) * 4);
    out.u32(mFaceReferenceCount);
    out.u32(mNodeCount);
    out.u32(mFaceCount);
    for (uint32_t i = 0; i < mFaceCount; ++i) out.face(mFaces[i]);
    // Depth first, front before back. A node's back is announced after its whole front, so the
    // nodes whose front is being written wait in `pending` for their back.
    const BspNode* node = &mRoot;
    while (node != nullptr) {
        out.vec3(node->planePoint);
        out.vec3(node->planeNormal);
        out.u32(node->faceCount);
        if (node->faceCount != 0) {
            uint8_t* list = out.take(size_t(node->faceCount) * 4);
            if (!encodeFaceIndexes(node->faces, node->faceCount, mFaces.get(), mFaceCount, list))
                for (uint32_t i = 0; i < node->faceCount; ++i)
                    io::BlockElement<uint32_t>::encode(static_cast<uint32_t>(findFaceIndex(node->faces[i])),
                                                       list + size_t(i) * 4);
        }
        out.u8(node->front != nullptr ? 1 : 0);
        if (node->front != nullptr) {
            pending.push_back(node);
            node = node->front;
            continue;
        }
        // A front done: the back of this node, else of the nearest node still waiting for it.
        for (;;) {
            out.u8(node->back != nullptr ? 1 : 0);
            if (node->back != nullptr) {
                node = node->back;
                break;
            }
            if (pending.empty()) {
                node = nullptr;
                break;
            }
            node = pending.back();
            pending.pop_back();
        }
    }
    const auto size = static_cast<uint32_t>(out.size());
    if (stream->write(out.data(), size) != size) {
        io::reportShortTransfer(__LINE__, "bytesWritten == size");
        return false;
    }
    return true;
}

bool Bsp::load(io::IStream* stream) {
    destroy();
    BspStreamParser parser(stream);
    if (!parser.parse()) {
        streamError() << "Bsp::load: " << parser.reason << "; the tree stays empty";
        return false;
    }
    mLoadedFromStream = true;
    mFaceReferenceCount = parser.faceReferenceCount;
    mNodeCount = parser.nodeCount;
    mFaceCount = parser.faceCount;
    if (mFaceCount != 0) mFaces.reset(new BspNode::Face[mFaceCount]);
    uint32_t highestStamp = 0;
    for (uint32_t i = 0; i < mFaceCount; ++i) {
        mFaces[i] = parser.faces[i];
        highestStamp = std::max(highestStamp, mFaces[i].queryStamp);
    }
    // The stamps come back as they were saved; the next query must not take one of them for its own.
    gBspQueryCounter = std::max(gBspQueryCounter, highestStamp);

    const size_t below = parser.nodes.size() - 1;
    if (below != 0) mNodeBlock.reset(new BspNode[below]);
    if (!parser.references.empty()) mFaceReferences.reset(new BspNode::Face*[parser.references.size()]);
    faceAddresses(parser.references.data(), parser.references.size(), mFaces.get(), mFaceReferences.get());
    auto nodeAt = [&](int64_t index) -> BspNode* {
        if (index < 0) return nullptr;
        return index == 0 ? &mRoot : &mNodeBlock[static_cast<size_t>(index - 1)];
    };
    for (size_t i = 0; i < parser.nodes.size(); ++i) {
        const BspStreamNode& from = parser.nodes[i];
        BspNode& node = *nodeAt(static_cast<int64_t>(i));
        node.planePoint = from.point;
        node.planeNormal = from.normal;
        node.faceCount = from.faceCount;
        node.faces = from.faceCount != 0 ? &mFaceReferences[from.firstReference] : nullptr;
        node.front = nodeAt(from.front);
        node.back = nodeAt(from.back);
    }
    return true;
}

// ---- Printing ----------------------------------------------------------------------------------

void Bsp::printInfo() const {
    const std::function<void(const BspNode&, int)> print = [&](const BspNode& node, int depth) {
        char line[1100];  // room for the widest indent (255 levels)
        if (node.faceCount > 0) {
            std::snprintf(line, sizeof line, "%*d leafSz ", 4 * depth, static_cast<int>(node.faceCount));
            streamDebug() << line;
            return;
        }
        std::snprintf(line, sizeof line, "%*d splitPlane", 4 * depth, depth);
        streamDebug() << line << "plane:" << node.planeNormal.x << "/" << node.planeNormal.y << "/"
                      << node.planeNormal.z << " " << node.planePoint.x << "/" << node.planePoint.y << "/"
                      << node.planePoint.z;
        if (node.front != nullptr) print(*node.front, depth + 1);
        if (node.back != nullptr) print(*node.back, depth + 1);
    };
    print(mRoot, 0);
}

}  // namespace vosk::zarn::geom
