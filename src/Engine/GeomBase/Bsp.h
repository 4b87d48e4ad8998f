#pragma once
// A binary space partition over the triangles of a collision mesh. The tree splits by planes taken
// from a regular row of candidates along a step vector (never by face planes); a face that
// straddles a split lies in both halves and is still reported once per query. The collision meshes
// build it, keep its stream form inside their own blocks and ask it for the faces a segment may
// touch before their exact per-face tests.
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::zarn::geom {

struct BspNode {
    // 32 bytes, the same in memory and in the stream.
    struct Face {
        Vec3 normal{0.0f, 0.0f, 0.0f};  // unit normal, computed when the face is added
        uint32_t queryStamp = 0;        // number of the last query that looked at the face
        int32_t vertex[3] = {0, 0, 0};  // indexes into the collision vertices
        int32_t material = 0;           // carried unchanged
    };

    uint32_t faceCount = 0;              // non-zero exactly for a leaf
    Face** faces = nullptr;              // the leaf's face list; null for an inner node
    Vec3 planePoint{0.0f, 0.0f, 0.0f};   // a point of the split plane (zero until a split sets it)
    Vec3 planeNormal{0.0f, 0.0f, 0.0f};  // its normal, of any length
    BspNode* front = nullptr;            // where (p - planePoint) · planeNormal >= 0
    BspNode* back = nullptr;             // where it is < 0

    // Appends to the list, which was allocated with room for every face the node receives.
    void addFace(Face* face) { faces[faceCount++] = face; }
};
static_assert(sizeof(BspNode::Face) == 32);

class Bsp {
public:
    // No split is made that would put a node deeper than this many levels below the root, and a
    // stream holding a deeper tree is refused, so every walk of the tree has a bounded depth.
    static constexpr int kMaxDepth = 256;
    // A leaf with fewer faces is never split.
    static constexpr uint32_t kMinSplitFaces = 10;
    // At most this many candidate planes are tried for one split, so that a box of huge extent
    // (unit steps over millions of units) cannot stall a build.
    static constexpr int kMaxCandidates = 1024;
    // Splits copy spanning faces into both children; once the face lists would hold more than
    // this many references per face (plus a small allowance), leaves are no longer split, so that
    // faces that no plane separates cannot double the tree pass after pass. (A chain of one-sided
    // splits down to the depth bound stays within it.)
    static constexpr uint32_t kMaxReferencesPerFace = 256;
    // Choosing planes tests faces against candidates; a build stops splitting once it has made
    // this many tests per face (plus a small allowance), so that a huge box walked pass after
    // pass over many leaves cannot stall a load.
    static constexpr uint64_t kMaxSideTestsPerFace = 4096;

    Bsp() = default;
    ~Bsp() { destroy(); }
    Bsp(const Bsp&) = delete;
    Bsp& operator=(const Bsp&) = delete;

    // Back to empty: every node, face list and face released, all counts 0.
    void destroy();
    // Exchanges the whole trees (a loader checks a tree aside and then takes it).
    void swap(Bsp& other) noexcept;

    // Puts all faces into the root leaf, each normal computed from its corners. Does nothing when
    // the tree already holds faces. A face whose corner index is not a vertex refuses the whole
    // set with an error (false, tree unchanged).
    bool addFaces(const std::vector<CollisionVertex>& vertices, const std::vector<BspNode::Face>& faces);

    // Adds one level of splits to every leaf of 10 or more faces, trying the planes start,
    // start + step, ... (components where step is 0 set to 0) up to end. A loaded tree, or
    // vertices that do not cover the faces' indexes, are refused with an error.
    void autoAddSplitPlane(const std::vector<CollisionVertex>& vertices, const Vec3& start, const Vec3& end,
                           const Vec3& step);
    // One such pass per step, in order (the same tree as autoAddSplitPlane step after step); the
    // passes share their working lists and each face's extent along an axis.
    void autoAddSplitPlanes(const std::vector<CollisionVertex>& vertices, const Vec3& start, const Vec3& end,
                            const std::vector<Vec3>& steps);

    // Appends every face not yet reported by this query that lies in a leaf the segment can reach
    // and whose normal points against the segment. Always true. One query at a time.
    bool getCollidingFaces(std::vector<const BspNode::Face*>& faces, const Vec3& position,
                           const Vec3& positionAndDirection);

    // The stream form: counts, faces and nodes depth first, little-endian, unpadded. save is false
    // (reported) when the stream takes fewer bytes than the tree holds. load replaces the tree;
    // a stream that does not describe a sound tree leaves it empty with an error naming the reason.
    bool save(io::IStream* stream) const;
    bool load(io::IStream* stream);

    // The tree's shape on the debug channel, depth first.
    void printInfo() const;

    // The face's position in the face array; 0 after "notfound" on the error channel for a face
    // that is not in it.
    int findFaceIndex(const BspNode::Face* face) const;

    const BspNode& getRoot() const { return mRoot; }
    uint32_t getFaceCount() const { return mFaceCount; }
    const BspNode::Face* getFaces() const { return mFaces.get(); }
    uint32_t getNodeCount() const { return mNodeCount; }
    uint32_t getFaceReferenceCount() const { return mFaceReferenceCount; }
    uint64_t getSideTestCount() const { return mSideTests; }
    bool isLoadedFromStream() const { return mLoadedFromStream; }

    // The running query's arguments, shared by all trees, and the number of faces reported so far.
    static std::vector<const BspNode::Face*>* m_argFaces;
    static Vec3 m_argPosition;
    static Vec3 m_argPositionAndDirection;
    static Vec3 m_argDirection;
    static uint64_t m_totalCheckedFaces;

private:
    BspNode::Face** allocateNewFaceList(int count);
    // A node below the root holding the faces: in a new list, or in `list` when it holds them
    // already (its references are counted as those of a new one).
    BspNode* allocateNewBspNode(BspNode::Face* const* faces, uint32_t count, BspNode::Face** list = nullptr);
    // The face references and the side tests a build may make.
    uint64_t referenceBudget() const;
    uint64_t sideTestBudget() const;
    // The lists the splits of a run of passes work in, made once and reused by every split.
    struct SplitScratch;
    // One pass of autoAddSplitPlane.
    void addSplitPass(const std::vector<CollisionVertex>& vertices, const Vec3& start, const Vec3& end,
                      const Vec3& step, SplitScratch& scratch);
    // Splits the leaf by the best plane of the candidate row, unless it is too small or too deep
    // or a budget forbids it (it then stays a leaf).
    void splitLeaf(BspNode& leaf, int depth, const std::vector<CollisionVertex>& vertices, const Vec3& start,
                   const Vec3& end, const Vec3& step, SplitScratch& scratch);
    // splitLeaf's steps. The faces' keys along the step's single axis (-1: none), or their corners
    // along it, for the walk. The walk over the candidate planes from `best`, by those keys or by
    // side tests, keeping the most even plane in `best` and its score; it answers how many planes
    // it tried. The leaf's faces dealt to the two sides of the chosen plane (by the keys along
    // `axis`, -1: by side tests), unless the children would pass the budget (it stays a leaf).
    void gatherSplitKeys(const BspNode& node, int axis, bool byKeys, const std::vector<CollisionVertex>& vertices,
                         SplitScratch& scratch) const;
    int walkSplitKeys(const BspNode& node, int axis, const Vec3& end, const Vec3& step, int lastCandidate,
                      float& bestScore, Vec3& best, SplitScratch& scratch) const;
    int walkSplitSides(const BspNode& node, int axis, Vec3 point, const Vec3& end, const Vec3& step, int lastCandidate,
                       const std::vector<CollisionVertex>& vertices, float& bestScore, Vec3& best,
                       SplitScratch& scratch) const;
    void divideLeaf(BspNode& node, const Vec3& bestPoint, const Vec3& step, int axis,
                    const std::vector<CollisionVertex>& vertices, uint64_t budget, SplitScratch& scratch);
    // A leaf a later pass may still split: enough faces, and room for a level below it.
    struct OpenLeaf {
        BspNode* node;
        int depth;
    };
    static bool isOpen(const BspNode& node, int depth) {
        return node.faceCount >= kMinSplitFaces && depth + 1 < kMaxDepth;
    }
    void collectOpenLeaves(BspNode& node, int depth);
    void releaseBuiltNode(BspNode& node);

    bool mLoadedFromStream = false;
    BspNode mRoot;
    uint32_t mFaceCount = 0;
    std::unique_ptr<BspNode::Face[]> mFaces;
    uint32_t mNodeCount = 0;
    std::unique_ptr<BspNode[]> mNodeBlock;              // only after load
    std::unique_ptr<BspNode::Face*[]> mFaceReferences;  // only after load
    // The nodes below the root of a built tree, in blocks that stay until the tree goes; the
    // last block has mBuiltNodesLeft unused nodes at its start.
    std::vector<std::unique_ptr<BspNode[]>> mBuiltNodeBlocks;
    size_t mBuiltNodesLeft = 0;
    uint32_t mFaceReferenceCount = 0;
    uint64_t mSideTests = 0;     // face-against-plane tests made by the splits so far
    size_t mVerticesNeeded = 0;  // one more than the largest corner index of the faces added
    // The open leaves of a built tree in depth-first order (front before back), the order in
    // which a pass splits them: a pass looks at these alone, not at the whole tree. Worked out
    // again by a walk when not known (after a swap, which moves the root).
    std::vector<OpenLeaf> mOpenLeaves;
    bool mOpenLeavesKnown = false;
};

}  // namespace vosk::zarn::geom
