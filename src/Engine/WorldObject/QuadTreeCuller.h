#pragma once
// The culler of moving objects: a complete quad tree over the ground plane (x and z), built once
// for the level's area. An object sits in every deepest node whose circle its own circle
// overlaps, and is entered again only after it has moved at least one unit.
#include <cstdint>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/CullerPool.h"
#include "Engine/WorldObject/ICuller.h"

namespace vosk::zarn::world {

class QuadTreeCuller final : public ICuller {
public:
    struct Entry;
    struct Node {
        int32_t count = 0;  // memberships in this node and below
        Node* parent = nullptr;
        Node* children[4] = {nullptr, nullptr, nullptr, nullptr};
        Vec3 centre{0, 0, 0};
        float radius = 0;
        float childRadius = 0;  // the four children's one radius
        // Bit i: children[i] holds memberships (its count is not 0), so that a walk stacks the
        // reaching children without reading each one's count.
        uint8_t occupied = 0;
        uint8_t indexInParent = 0;
        // The children's centres on the ground, side by side, so that a walk measures all four at
        // once.
        alignas(16) float childX[4] = {0, 0, 0, 0};
        alignas(16) float childZ[4] = {0, 0, 0, 0};
        // Newest first, side by side: a walk reads them without a pointer chase from one to the next.
        std::vector<Entry*> entries;

        bool isLeaf() const { return children[0] == nullptr; }
    };
    struct Entry {
        Vec3 position{0, 0, 0};
        CullerObject object = 0;
        uint32_t stamp = 0;
        uint32_t walk = 0;  // the last sphere walk that tested the entry
        std::vector<Node*> memberships;
    };

    QuadTreeCuller();
    ~QuadTreeCuller();

    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_QuadTreeCuller; }

    CullerHandle createObject(const Vec3& position, float radius, CullerObject object) override;
    void initQuadTree(const Vec3& centre, float side, float minSize, float radius) override;
    void destroyObject(CullerHandle handle) override;
    CullerHandle updateObject(CullerHandle handle, const Vec3& position, float radius) override;
    void optimize() override {}
    void clear() override {}
    void getAllObjects(std::vector<CullerObject>&) override {}
    void getObjects(const Pos3& start, const Vec3& direction, RayCandidates& out) override;
    void getObjects(const Vec3& centre, float radius, std::vector<IObject*>& out, ObjectPredicator* predicate) override;
    void getObjects(const Frustum& frustum, std::vector<IObject*>& inside, std::vector<IObject*>& partial,
                    ObjectPredicator* predicate) override;
    void clearGetObjects() override { ++mStamp; }
    void appendGetObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                          ObjectPredicator* predicate) override;

    const Node* getRoot() const { return mRoot; }
    // Whether the class's two pools exist (they go with the last quad-tree culler).
    static bool poolsExist() { return sNodePool != nullptr; }
    // The object entries that quad-tree cullers hold now.
    static int getObjectEntryCount() { return sEntryCount; }

private:
    static Node* allocNode(Node* parent);
    static void freeNode(Node* node);
    static Entry* allocObject(CullerObject object);
    static void freeObject(Entry* entry);
    // Builds the node's subtree; answers its depth below the node.
    int initNode(Node* node, float offset, float radius, float minSize);
    int insertObject(Node* node, Entry* entry, float radius);
    // The parent's bit for the node after a change of the node's count.
    static void markOccupied(Node* node) {
        if (Node* parent = node->parent) {
            const uint8_t bit = uint8_t(1u << node->indexInParent);
            parent->occupied = node->count != 0 ? uint8_t(parent->occupied | bit) : uint8_t(parent->occupied & ~bit);
        }
    }
    void unlink(Entry* entry);
    void freeTree(Node* root, std::vector<Entry*>* survivors);
    // Fresh: the walk begins a series of its own (no entry carries its stamp yet).
    template <bool ByFlags, bool Fresh>
    void sphereWalk(std::vector<IObject*>& out, uint32_t mask);
    void sphereQuery(std::vector<IObject*>& out, bool fresh);
    void frustumWalk(Node* node, bool visibility);
    void takeAll(Node* node, bool visibility);

    static inline CullerBlockPool* sNodePool = nullptr;
    static inline CullerBlockPool* sEntryPool = nullptr;
    static inline int sCullerCount = 0;
    static inline int sEntryCount = 0;

    int32_t mRefCount = 1;
    Node* mRoot = nullptr;
    uint32_t mStamp = 0;
    uint32_t mWalk = 0;
    // The query under way.
    Vec3 mQueryCentre{0, 0, 0};
    float mQueryRadius = 0;
    ObjectPredicator* mPredicate = nullptr;
    std::vector<IObject*>* mInside = nullptr;
    std::vector<IObject*>* mPartial = nullptr;
    Frustum mFrustum;  // the levelled copy
    Vec3 mInsideCentre{0, 0, 0};
    float mInsideRadius = 0;
    std::vector<Node*> mStack;
    std::vector<Node*> mSphereStack;  // the sphere walk's, sized for the tree's depth
    std::vector<Node*> mTakeStack;    // takeAll's, which runs inside a frustum walk
};

}  // namespace vosk::zarn::world
