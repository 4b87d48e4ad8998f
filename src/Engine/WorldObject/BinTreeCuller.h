#pragma once
// The culler of objects that rarely move: a binary tree of bounding spheres, refitted on every
// insertion and removal and balanced once on request.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/CullerPool.h"
#include "Engine/WorldObject/ICuller.h"

namespace vosk::zarn::world {

class BinTreeCuller final : public ICuller {
public:
    // One record for leaves and inner nodes. A leaf's payload is the object; an inner node's
    // holds its weight in the low and its maximum depth in the high 32 bits (valid during
    // optimize only).
    struct Node {
        Node* left;
        Node* right;
        Node* parent;
        float x, y, z;
        float radius;
        uintptr_t payload;

        bool isLeaf() const { return left == nullptr; }
        uint32_t weight() const { return isLeaf() ? 1u : static_cast<uint32_t>(payload & 0xFFFFFFFFu); }
        uint32_t maxDepth() const { return isLeaf() ? 1u : static_cast<uint32_t>(uint64_t(payload) >> 32); }
        void setWeightAndDepth(uint32_t weight, uint32_t depth) {
            payload = static_cast<uintptr_t>((uint64_t(depth) << 32) | weight);
        }
        // Weight and depth from the children, then the same for every ancestor.
        void propagateWeightAndMaxDepth();
    };
    static_assert(sizeof(uintptr_t) >= 8, "the payload holds 32-bit weight and depth");

    BinTreeCuller();
    ~BinTreeCuller();

    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_BinTreeCuller; }

    CullerHandle createObject(const Vec3& position, float radius, CullerObject object) override;
    void initQuadTree(const Vec3&, float, float, float) override {}
    void destroyObject(CullerHandle handle) override;
    CullerHandle updateObject(CullerHandle handle, const Vec3& position, float radius) override;
    void optimize() override;
    void clear() override;
    void getAllObjects(std::vector<CullerObject>& out) override;
    void getObjects(const Pos3& start, const Vec3& direction, RayCandidates& out) override;
    void getObjects(const Vec3& centre, float radius, std::vector<IObject*>& out, ObjectPredicator* predicate) override;
    void getObjects(const Frustum& frustum, std::vector<IObject*>& inside, std::vector<IObject*>& partial,
                    ObjectPredicator* predicate) override;
    void clearGetObjects() override {}
    void appendGetObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                          ObjectPredicator* predicate) override;

    // Writes the culler file; false when the file cannot be created.
    bool save(const std::string& path);
    bool load(const std::string&) { return true; }

    const Node* getRoot() const { return mRoot; }

private:
    Node* allocNode();
    void freeNode(Node* node);
    static Node** getClosestChildNode(Node* node, const Node* newNode);
    static void updateNodePosAndRadius(Node* node);
    void insertNode(Node* node);
    void insertNode(Node* subtree, Node* node);
    void removeNode(Node* leaf);
    void replaceChild(Node* parent, Node* oldChild, Node* newChild);
    void calcWeightsAndMaxDepths();
    void balanceTree(Node* node);
    void reportBalance(const char* label) const;
    void sphereQuery(std::vector<IObject*>& out);
    void appendLeaves(Node* node, std::vector<IObject*>* out, bool usePredicate);

    int32_t mRefCount = 1;
    Node* mRoot = nullptr;
    CullerBlockPool mNodePool{sizeof(Node)};
    // The query under way.
    ObjectPredicator* mPredicate = nullptr;
    Vec3 mQueryCentre{0, 0, 0};
    float mQueryRadius = 0;
    Frustum mFrustum;
    std::vector<Node*> mStack;
    std::vector<Node*> mLeafStack;  // appendLeaves', which runs inside a frustum walk
};

}  // namespace vosk::zarn::world
