/*
 * Keeps objects in a binary tree of bounding spheres and finds those near a point, in a frustum or
 * along a ray. Leaves carry the objects; an inner node has two children and a sphere around both,
 * so a query that misses the sphere skips the whole subtree. Inserting and removing relink a few
 * nodes and refit the spheres up towards the root. Weights and depths are brought up to date by
 * optimize, which balances the tree and which save runs before writing. The walks share the member
 * stack mStack, so one must finish before another starts on the same culler.
 */
#include "Engine/WorldObject/BinTreeCuller.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/CullerPlanes.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::world {

namespace {
using BinNode = BinTreeCuller::Node;

float binDistanceSqr(const BinNode* a, float x, float y, float z) {
    float dx = a->x - x, dy = a->y - y, dz = a->z - z;
    return dx * dx + dy * dy + dz * dz;
}

// The payload is the value given to createObject, so whatever is stored there must be an IObject
// pointer for the queries to work.
IObject* binObjectOf(const BinNode* leaf) { return reinterpret_cast<IObject*>(leaf->payload); }
}  // namespace

// Recomputes the values from this node up to the root, passing over a leaf at the start. Children
// with weights 3 and 1 and depths 2 and 0 give weight 4 and depth 3. The children's own values
// must already be right.
void BinTreeCuller::Node::propagateWeightAndMaxDepth() {
    for (Node* n = this; n != nullptr; n = n->parent) {
        if (n->isLeaf()) continue;
        n->setWeightAndDepth(n->left->weight() + n->right->weight(),
                             std::max(n->left->maxDepth(), n->right->maxDepth()) + 1);
    }
}

BinTreeCuller::BinTreeCuller() = default;

BinTreeCuller::~BinTreeCuller() { clear(); }

IBase* BinTreeCuller::create(uint32_t iid, IBase* outer) { return createInstanceOf<BinTreeCuller>(iid, outer); }

int32_t BinTreeCuller::release() {
    // The count is kept in a local because the member is gone after the delete.
    int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

// No reference is added to the pointer handed out.
IBase* BinTreeCuller::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ICuller) return const_cast<BinTreeCuller*>(this);
    return nullptr;
}

BinTreeCuller::Node* BinTreeCuller::allocNode() {
    Node* node = static_cast<Node*>(mNodePool.alloc());
    // The pool's block is only cast, not constructed, so the fields are set by hand. Null children
    // make the new node a leaf until insertion gives it some.
    node->left = node->right = node->parent = nullptr;
    node->x = node->y = node->z = 0.0f;
    node->radius = 0.0f;
    node->payload = 0;
    return node;
}

void BinTreeCuller::freeNode(Node* node) { mNodePool.free(node); }

BinTreeCuller::Node** BinTreeCuller::getClosestChildNode(Node* node, const Node* newNode) {
    float toLeft = binDistanceSqr(node->left, newNode->x, newNode->y, newNode->z);
    float toRight = binDistanceSqr(node->right, newNode->x, newNode->y, newNode->z);
    // Equal distances go to the right child.
    return toLeft < toRight ? &node->left : &node->right;
}

// Refits each node from the given one up to the root to the smallest sphere around its two
// children; stops at the first node whose sphere does not change.
void BinTreeCuller::updateNodePosAndRadius(Node* node) {
    for (; node != nullptr; node = node->parent) {
        const Node* l = node->left;
        const Node* r = node->right;
        float dx = r->x - l->x, dy = r->y - l->y, dz = r->z - l->z;
        float u = dx * dx + dy * dy + dz * dz;
        float dr = r->radius - l->radius;
        float x, y, z, radius;
        // The larger sphere already contains the smaller one and is taken over unchanged. Radii 5
        // and 1 with centres 3 apart give 16 > 9.
        if (dr * dr > u) {
            const Node* outer = dr >= 0 ? r : l;
            x = outer->x, y = outer->y, z = outer->z, radius = outer->radius;
        } else if (u <= 1.4210855e-14f) {
            // The centres practically coincide; this also keeps the division by length below away
            // from zero.
            x = l->x, y = l->y, z = l->z, radius = std::max(l->radius, r->radius);
        } else {
            // The new sphere touches the far side of both children. With centres at x = 0 and 10
            // and radii 1 and 3, k is 0.2, x is 6 and the radius 7, which spans -1 to 13.
            float length = std::sqrt(u);
            float k = dr / length;
            x = (l->x + r->x + dx * k) * 0.5f;
            y = (l->y + r->y + dy * k) * 0.5f;
            z = (l->z + r->z + dz * k) * 0.5f;
            radius = (length + l->radius + r->radius) * 0.5f;
        }
        // A parent's sphere depends only on its children's spheres, so nothing further up can
        // change either.
        if (radius == node->radius && x == node->x && y == node->y && z == node->z) return;
        node->x = x, node->y = y, node->z = z, node->radius = radius;
    }
}

// A null parent means oldChild was the root. The parent link of oldChild is left as it was, so the
// caller has to reset it or free the node.
void BinTreeCuller::replaceChild(Node* parent, Node* oldChild, Node* newChild) {
    if (parent == nullptr)
        mRoot = newChild;
    else if (parent->left == oldChild)
        parent->left = newChild;
    else
        parent->right = newChild;
    newChild->parent = parent;
}

// Handles the empty tree and the lone leaf here; the overload below does the descent for larger
// trees.
void BinTreeCuller::insertNode(Node* node) {
    if (mRoot == nullptr) {
        mRoot = node;
        node->parent = nullptr;
    } else if (mRoot->isLeaf()) {
        Node* inner = allocNode();
        inner->left = mRoot;
        inner->right = node;
        mRoot->parent = inner;
        node->parent = inner;
        // A radius of -1 cannot equal a fitted one, so updateNodePosAndRadius does not stop at
        // this new node before filling it in.
        inner->radius = -1.0f;
        mRoot = inner;
        updateNodePosAndRadius(inner);
    } else {
        insertNode(mRoot, node);
    }
}

// Descends to the leaf reached by the nearer centre at each step and puts a new inner node in its
// place, holding that leaf and the new node. The new node may itself be the top of a whole
// subtree, as in balanceTree.
void BinTreeCuller::insertNode(Node* subtree, Node* node) {
    Node* at = subtree;
    while (!at->isLeaf()) at = *getClosestChildNode(at, node);
    Node* inner = allocNode();
    // Must run before at->parent is overwritten below, since it needs the old parent.
    replaceChild(at->parent, at, inner);
    inner->left = at;
    inner->right = node;
    at->parent = inner;
    node->parent = inner;
    inner->radius = -1.0f;
    updateNodePosAndRadius(inner);
}

// Takes the leaf out together with its parent, whose other child moves up a level, so no inner
// node is left with one child. The leaf itself is not freed: destroyObject frees it and
// updateObject inserts it again.
void BinTreeCuller::removeNode(Node* leaf) {
    if (leaf == mRoot) {
        mRoot = nullptr;
        leaf->parent = nullptr;
        return;
    }
    Node* parent = leaf->parent;
    Node* sibling = parent->left == leaf ? parent->right : parent->left;
    Node* grandparent = parent->parent;
    replaceChild(grandparent, parent, sibling);
    // The sibling's own sphere is unchanged, so refitting starts above it.
    if (grandparent != nullptr) updateNodePosAndRadius(grandparent);
    freeNode(parent);
    leaf->parent = nullptr;
}

CullerHandle BinTreeCuller::createObject(const Vec3& position, float radius, CullerObject object) {
    Node* node = allocNode();
    node->x = position.x, node->y = position.y, node->z = position.z;
    node->radius = radius;
    node->payload = object;
    insertNode(node);
    // The handle is the leaf's address. It stays valid through updateObject and optimize, which
    // free only inner nodes, and ends with destroyObject or clear.
    return reinterpret_cast<CullerHandle>(node);
}

void BinTreeCuller::destroyObject(CullerHandle handle) {
    if (handle == 0) return;
    Node* node = reinterpret_cast<Node*>(handle);
    removeNode(node);
    freeNode(node);
}

CullerHandle BinTreeCuller::updateObject(CullerHandle handle, const Vec3& position, float radius) {
    if (handle == 0) return 0;  // no entry to move
    Node* node = reinterpret_cast<Node*>(handle);
    // The entry is taken out and inserted afresh, so it can land in another part of the tree. The
    // same leaf is reused, which keeps the caller's handle valid.
    removeNode(node);
    node->x = position.x, node->y = position.y, node->z = position.z;
    node->radius = radius;
    insertNode(node);
    return handle;
}

void BinTreeCuller::clear() {
    if (mRoot == nullptr) return;
    // Children before their parent.
    mStack.assign(1, mRoot);
    std::vector<Node*> order;
    while (!mStack.empty()) {
        Node* n = mStack.back();
        mStack.pop_back();
        order.push_back(n);
        if (!n->isLeaf()) {
            mStack.push_back(n->left);
            mStack.push_back(n->right);
        }
    }
    // The list holds each parent ahead of its children, so it is walked backwards. Handles given
    // out earlier are invalid after this.
    for (auto it = order.rbegin(); it != order.rend(); ++it) freeNode(*it);
    mRoot = nullptr;
}

void BinTreeCuller::getAllObjects(std::vector<CullerObject>& out) {
    if (mRoot == nullptr) return;
    mStack.assign(1, mRoot);
    while (!mStack.empty()) {
        Node* n = mStack.back();
        mStack.pop_back();
        if (n->isLeaf()) {
            out.push_back(n->payload);
        } else {
            // The right child is pushed first so that the left one is visited first. save numbers
            // its leaves in the same order and relies on the two agreeing.
            mStack.push_back(n->right);
            mStack.push_back(n->left);
        }
    }
}

// ---- Balancing ------------------------------------------------------------------------------

void BinTreeCuller::calcWeightsAndMaxDepths() {
    // Needs a root; optimize checks for it. Inner nodes are listed parent first, then worked
    // through backwards so that both children are ready before their parent is computed.
    mStack.assign(1, mRoot);
    std::vector<Node*> order;
    while (!mStack.empty()) {
        Node* n = mStack.back();
        mStack.pop_back();
        if (n->isLeaf()) continue;
        order.push_back(n);
        mStack.push_back(n->left);
        mStack.push_back(n->right);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        (*it)->setWeightAndDepth((*it)->left->weight() + (*it)->right->weight(),
                                 std::max((*it)->left->maxDepth(), (*it)->right->maxDepth()) + 1);
}

void BinTreeCuller::reportBalance(const char* label) const {
    uint32_t wl = 0, wr = 0, dl = 0, dr = 0;  // a lone leaf has no children to report
    if (!mRoot->isLeaf()) {
        wl = mRoot->left->weight(), wr = mRoot->right->weight();
        dl = mRoot->left->maxDepth(), dr = mRoot->right->maxDepth();
    }
    streamDebug() << label << mRoot->weight() << " (" << wl << ", " << wr << "), maxDepth: " << mRoot->maxDepth()
                  << " (" << dl << ", " << dr << ")";
}

void BinTreeCuller::optimize() {
    if (mRoot == nullptr) return;
    // balanceTree compares stored weights, which plain inserts and removals do not update, so they
    // are recomputed first.
    calcWeightsAndMaxDepths();
    reportBalance("Before balanceTree weight: ");
    balanceTree(mRoot);
    reportBalance("After  balanceTree weight: ");
}

// Moves the lighter side of a node into the heavier one while the heavier weight has a higher
// binary order, then does the same below; subtrees are handled one after another.
void BinTreeCuller::balanceTree(Node* start) {
    std::vector<Node*> pending{start};
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        if (current->isLeaf()) continue;
        // The bound ends the loop even if moves keep shifting weight back and forth.
        for (uint32_t pass = 0; pass <= current->weight(); ++pass) {
            Node* a = current->left;
            Node* b = current->right;
            uint32_t wa = a->weight(), wb = b->weight();
            Node* moved;
            Node* into;
            // True exactly when the highest set bit of wb lies above that of wa. Weights 3 and 4
            // give 4 & ~3 = 4 > 3, so a move follows; weights 4 and 7 give 3 > 4, which is false,
            // and the node counts as balanced.
            if ((wb & ~wa) > wa) {
                moved = a, into = b;
            } else if ((wa & ~wb) > wb) {
                moved = b, into = a;
            } else {
                break;
            }
            // The node leaves the tree and the heavier side takes its place.
            Node* grandparent = current->parent;
            replaceChild(grandparent, current, into);
            if (grandparent != nullptr) updateNodePosAndRadius(grandparent);
            freeNode(current);
            moved->parent = nullptr;
            // The descent starts at the heavier side, not at the root, so the moved part stays
            // within this subtree. One inner node was freed above and one is allocated here.
            insertNode(into, moved);
            if (!moved->isLeaf())
                moved->setWeightAndDepth(moved->left->weight() + moved->right->weight(),
                                         std::max(moved->left->maxDepth(), moved->right->maxDepth()) + 1);
            // The parent is the inner node just made, whose weight is not set yet; the update
            // starts there and runs up to the root.
            moved->parent->propagateWeightAndMaxDepth();
            // The heavier side now stands where the old node stood, so the next pass checks it.
            current = into;
        }
        pending.push_back(current->right);
        pending.push_back(current->left);
    }
}

// ---- Queries --------------------------------------------------------------------------------

void BinTreeCuller::sphereQuery(std::vector<IObject*>& out) {
    if (mRoot == nullptr) return;
    const Vec3 q = mQueryCentre;
    const float r = mQueryRadius;
    mStack.assign(1, mRoot);
    while (!mStack.empty()) {
        Node* n = mStack.back();
        mStack.pop_back();
        // Spheres that just touch count as a hit: query radius 2, node radius 3 and distance 5
        // give 25 > 25, which is false.
        float reach = r + n->radius;
        if (binDistanceSqr(n, q.x, q.y, q.z) > reach * reach) continue;
        if (n->isLeaf()) {
            IObject* object = binObjectOf(n);
            // The predicate runs while mStack is in use, so it must not query this culler.
            if (mPredicate == nullptr || mPredicate->predicate(object)) out.push_back(object);
        } else {
            mStack.push_back(n->right);
            mStack.push_back(n->left);
        }
    }
}

void BinTreeCuller::getObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                               ObjectPredicator* predicate) {
    if (mRoot == nullptr) return;
    mPredicate = predicate;
    mQueryCentre = centre;
    mQueryRadius = radius;
    sphereQuery(out);
}

void BinTreeCuller::appendGetObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                                     ObjectPredicator* predicate) {
    // The query itself never clears the output list, so appending needs nothing more.
    getObjects(centre, radius, out, predicate);
}

void BinTreeCuller::appendLeaves(Node* start, std::vector<IObject*>* out, bool usePredicate) {
    // Uses a stack of its own because the frustum query calls this in the middle of its walk over
    // mStack.
    std::vector<Node*>& pending = mLeafStack;
    pending.assign(1, start);
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        if (n->isLeaf()) {
            IObject* object = binObjectOf(n);
            if (!usePredicate || mPredicate->predicate(object)) out->push_back(object);
        } else {
            pending.push_back(n->right);
            pending.push_back(n->left);
        }
    }
}

void BinTreeCuller::getObjects(const Frustum& frustum, std::vector<IObject*>& inside, std::vector<IObject*>& partial,
                               ObjectPredicator* predicate) {
    if (mRoot == nullptr) return;
    mPredicate = predicate;
    mFrustum = frustum;
    // A predicate with flag 0x2 set is not asked in this query, and its objects go through
    // unfiltered. The sphere query does not look at the flag.
    const bool usePredicate = predicate != nullptr && (predicate->getFlags() & 0x2u) == 0;
    static constexpr int planeOrder[6] = {4, 5, 0, 1, 2, 3};
    const CullerPlanes<6> planes(mFrustum, planeOrder);
    mStack.assign(1, mRoot);
    while (!mStack.empty()) {
        Node* n = mStack.back();
        mStack.pop_back();
        const auto side = planes.side(n->x, n->y, n->z, n->radius);
        if (side == CullerPlanes<6>::Outside) continue;
        const bool whollyInside = side == CullerPlanes<6>::Inside;
        if (n->isLeaf()) {
            IObject* object = binObjectOf(n);
            if (usePredicate && !predicate->predicate(object)) continue;
            (whollyInside ? inside : partial).push_back(object);
        } else if (whollyInside) {
            // Everything below lies within this node's sphere, so the leaves need no plane tests
            // of their own.
            appendLeaves(n, &inside, usePredicate);
        } else {
            mStack.push_back(n->right);
            mStack.push_back(n->left);
        }
    }
}

void BinTreeCuller::getObjects(const Pos3& start, const Vec3& direction, RayCandidates& out) {
    if (mRoot == nullptr) return;
    const Vec3 s(start.x, start.y, start.z);
    const Vec3 d = direction;
    Vec3 half = d;
    half *= 0.5f;
    const float h = half.getMagnitude();
    // Segments shorter than 0.002 find nothing, which also keeps the division by dd away from
    // zero.
    if (h < 0.001f) return;
    const Vec3 e = s + d;
    const Vec3 m = s + half;
    const float dd = d.dot(d);
    Vec3 dn = d;
    dn *= 1.0f / dd;
    mStack.assign(1, mRoot);
    while (!mStack.empty()) {
        Node* n = mStack.back();
        mStack.pop_back();
        const Vec3 c(n->x, n->y, n->z);
        const float r2 = n->radius * n->radius;
        const float reach = n->radius + h;
        // A quick rejection against the sphere around the whole segment, centred on its midpoint.
        if (reach * reach < (m - c).getMagnitudeSqr()) continue;
        const Vec3 v = c - s;
        bool accept = v.getMagnitudeSqr() < r2 || (c - e).getMagnitudeSqr() < r2;
        if (!accept) {
            float t = v.dot(d);
            // The centre lies behind the start and the start is outside the sphere, so the segment
            // cannot meet it.
            if (t < 0) continue;
            Vec3 p = dn;
            p *= t;
            p += s;
            // p is the point of the line nearest the centre. With start 0, direction (10, 0, 0),
            // centre (4, 1, 0) and radius 2, t is 40, p is (4, 0, 0) and 4 < 1 fails, so the node
            // stays. There is no separate test past the far end, so the results are candidates,
            // not exact hits.
            if (r2 < (p - c).getMagnitudeSqr()) continue;
        }
        if (n->isLeaf()) {
            // The key grows along the ray; divided by dd it is the fraction of the segment, 40 /
            // 100 = 0.4 in the example above. It can be negative when the start is inside the
            // sphere. The list is not sorted here.
            out.emplace_back(v.dot(d), binObjectOf(n));
        } else {
            mStack.push_back(n->right);
            mStack.push_back(n->left);
        }
    }
}

// ---- The culler file ------------------------------------------------------------------------

bool BinTreeCuller::save(const std::string& path) {
    io::IStream* stream = io::fileManager ? io::fileManager->open(path, io::Create, io::Write, 0) : nullptr;
    if (stream == nullptr) {
        streamWarning() << "BinTreeCuller: Error creating \"" << path << "\"";
        return false;
    }
    // Balancing changes the order of the leaves, so it must come before they are collected and
    // numbered.
    optimize();
    std::vector<CullerObject> objects;
    getAllObjects(objects);
    // Root objects with a template, grouped by template in the order the groups first appear.
    std::vector<std::pair<IObjectTemplate*, std::vector<int32_t>>> groups;
    int32_t kept = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        IObject* object = reinterpret_cast<IObject*>(objects[i]);
        IObjectTemplate* t = object ? object->getTemplate() : nullptr;
        // Skipped objects still use up their index, so i stays equal to the leaf number written
        // with the tree below.
        if (t == nullptr || object->getParent() != nullptr || (object->getFlags() & OFIsRootParent) == 0) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [t](const auto& g) { return g.first == t; });
        if (group == groups.end()) group = groups.insert(groups.end(), {t, {}});
        group->second.push_back(static_cast<int32_t>(i));
        ++kept;
    }
    io::write(stream, std::string("Ver 0.7"));
    io::write(stream, static_cast<int>(kept));
    for (const auto& [t, indexes] : groups) {
        io::write(stream, t->getName());
        io::write(stream, static_cast<int>(indexes.size()));
        for (int32_t index : indexes) io::write(stream, static_cast<int>(index));
    }
    io::write(stream, std::string("END OF FILE"));
    int leafNumber = 0;
    if (mRoot != nullptr) {
        mStack.assign(1, mRoot);
        while (!mStack.empty()) {
            Node* n = mStack.back();
            mStack.pop_back();
            // Nodes are written parent first, then the left and right subtrees; -1 marks an inner
            // node. A root with two leaves gives -1, 0, 1, which is enough to rebuild the shape.
            io::write(stream, static_cast<int>(n->isLeaf() ? leafNumber++ : -1));
            io::write(stream, n->x);
            io::write(stream, n->y);
            io::write(stream, n->z);
            io::write(stream, n->radius);
            if (!n->isLeaf()) {
                mStack.push_back(n->right);
                mStack.push_back(n->left);
            }
        }
    }
    for (const auto& [t, indexes] : groups) streamInfo() << "writing: " << t->getName() << " num: " << indexes.size();
    streamInfo() << "BinTreeCuller: saved " << kept << " culler objects to \"" << path << "\"";
    // The result is taken before the stream is released; the single writes above are not checked.
    const bool whole = io::finishWriting(stream);
    stream->release();
    return whole;
}

}  // namespace vosk::zarn::world
