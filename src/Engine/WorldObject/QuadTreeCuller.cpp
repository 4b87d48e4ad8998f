#include "Engine/WorldObject/QuadTreeCuller.h"

#include <xmmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/CullerPlanes.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::world {

namespace {

constexpr float kQuadEpsilon = 1.1920929e-07f;

IObject* quadObjectOf(const QuadTreeCuller::Entry* entry) { return reinterpret_cast<IObject*>(entry->object); }

float groundDistanceSqr(const Vec3& a, float x, float z) {
    float dx = a.x - x, dz = a.z - z;
    return dx * dx + dz * dz;
}
}  // namespace

QuadTreeCuller::QuadTreeCuller() { ++sCullerCount; }

QuadTreeCuller::~QuadTreeCuller() {
    if (mRoot != nullptr) freeTree(mRoot, nullptr);
    mRoot = nullptr;
    if (--sCullerCount == 0) {
        delete sNodePool;
        delete sEntryPool;
        sNodePool = sEntryPool = nullptr;
    }
}

IBase* QuadTreeCuller::create(uint32_t iid, IBase* outer) { return createInstanceOf<QuadTreeCuller>(iid, outer); }

int32_t QuadTreeCuller::release() {
    int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* QuadTreeCuller::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ICuller) return const_cast<QuadTreeCuller*>(this);
    return nullptr;
}

QuadTreeCuller::Node* QuadTreeCuller::allocNode(Node* parent) {
    Node* node = new (sNodePool->alloc()) Node();
    if (!node->entries.empty()) streamError() << "Not zero list at start";
    node->parent = parent;
    return node;
}

void QuadTreeCuller::freeNode(Node* node) {
    if (node == nullptr) return;
    node->~Node();
    sNodePool->free(node);
}

QuadTreeCuller::Entry* QuadTreeCuller::allocObject(CullerObject object) {
    ++sEntryCount;
    Entry* entry = new (sEntryPool->alloc()) Entry();
    entry->object = object;
    return entry;
}

void QuadTreeCuller::freeObject(Entry* entry) {
    --sEntryCount;
    entry->~Entry();
    sEntryPool->free(entry);
}

// ---- The tree -------------------------------------------------------------------------------

void QuadTreeCuller::initQuadTree(const Vec3& centre, float /*side*/, float minSize, float radius) {
    if (sNodePool == nullptr) sNodePool = new CullerBlockPool(sizeof(Node));
    if (sEntryPool == nullptr) sEntryPool = new CullerBlockPool(sizeof(Entry));
    // A tree built before is freed; its entries stay valid handles and are entered anew.
    std::vector<Entry*> survivors;
    if (mRoot != nullptr) freeTree(mRoot, &survivors);
    float c0 = radius + 2.0f;
    float a0 = std::sqrt(c0 * c0 / 2.0f) / 2.0f;
    mRoot = allocNode(nullptr);
    mRoot->centre.set(centre.x, 0.0f, centre.z);
    const int depth = initNode(mRoot, a0, c0, minSize);
    // A depth-first walk holds at most three siblings a level beside the node it takes.
    mSphereStack.assign(size_t(3 * depth + 1), nullptr);
    for (Entry* entry : survivors) insertObject(mRoot, entry, quadObjectOf(entry)->getBoundingRadius());
}

int QuadTreeCuller::initNode(Node* node, float offset, float radius, float minSize) {
    node->radius = radius;
    if (radius <= minSize) return 0;
    const float x = node->centre.x, z = node->centre.z, a = offset;
    const float xs[4] = {x - a, x + a, x + a, x - a};
    const float zs[4] = {z - a, z - a, z + a, z + a};
    int depth = 0;
    for (int i = 0; i < 4; ++i) {
        Node* child = allocNode(node);
        child->indexInParent = uint8_t(i);
        child->centre.set(xs[i], 0.0f, zs[i]);
        node->childX[i] = xs[i];
        node->childZ[i] = zs[i];
        node->children[i] = child;
        depth = initNode(child, offset / 2.0f, radius / 2.0f, minSize);
    }
    node->childRadius = node->children[0]->radius;
    return depth + 1;
}

// Frees every node of the tree; each entry loses its memberships and is either kept in
// `survivors` or, without that list, freed.
void QuadTreeCuller::freeTree(Node* root, std::vector<Entry*>* survivors) {
    std::vector<Node*> nodes{root};
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i]->isLeaf())
            for (Node* child : nodes[i]->children) nodes.push_back(child);
    std::vector<Entry*> entries;
    for (Node* node : nodes)
        for (Entry* entry : node->entries)
            if (!entry->memberships.empty()) {
                entry->memberships.clear();
                entries.push_back(entry);
            }
    for (Node* node : nodes) freeNode(node);
    if (survivors != nullptr)
        *survivors = std::move(entries);
    else
        for (Entry* entry : entries) freeObject(entry);
}

int QuadTreeCuller::insertObject(Node* node, Entry* entry, float radius) {
    const float reach = radius + node->radius;
    if (reach * reach < groundDistanceSqr(node->centre, entry->position.x, entry->position.z)) return 0;
    int taken = 0;
    if (node->isLeaf() || node->radius <= radius) {
        node->entries.insert(node->entries.begin(), entry);
        entry->memberships.push_back(node);
        taken = 1;
    } else {
        for (Node* child : node->children) taken += insertObject(child, entry, radius);
    }
    node->count += taken;
    markOccupied(node);
    return taken;
}

void QuadTreeCuller::unlink(Entry* entry) {
    for (Node* node : entry->memberships) {
        node->entries.erase(std::find(node->entries.begin(), node->entries.end(), entry));
        for (Node* n = node; n != nullptr; n = n->parent) {
            --n->count;
            markOccupied(n);
        }
    }
    entry->memberships.clear();
}

CullerHandle QuadTreeCuller::createObject(const Vec3& position, float radius, CullerObject object) {
    if (position.y == 0.0f || mRoot == nullptr) return 0;
    Entry* entry = allocObject(object);
    entry->position = position;
    if (insertObject(mRoot, entry, radius) == 0) {
        freeObject(entry);
        return 0;
    }
    return reinterpret_cast<CullerHandle>(entry);
}

void QuadTreeCuller::destroyObject(CullerHandle handle) {
    if (handle == 0) return;
    Entry* entry = reinterpret_cast<Entry*>(handle);
    unlink(entry);
    freeObject(entry);
}

CullerHandle QuadTreeCuller::updateObject(CullerHandle handle, const Vec3& position, float radius) {
    if (handle == 0) return 0;  // nothing to move; the caller keeps its zero handle
    Entry* entry = reinterpret_cast<Entry*>(handle);
    IObject* object = quadObjectOf(entry);
    const Pos3 now = object->getAbsolutePosition();
    const Vec3 moved(now.x - entry->position.x, now.y - entry->position.y, now.z - entry->position.z);
    if (moved.getMagnitudeSqr() < 1.0f) return CullerUnchanged;
    if (radius < 0) radius = object->getBoundingRadius();
    const CullerObject value = entry->object;
    destroyObject(handle);
    return createObject(position, radius, value);
}

// ---- Sphere query ---------------------------------------------------------------------------

template <bool ByFlags, bool Fresh>
void QuadTreeCuller::sphereWalk(std::vector<IObject*>& out, uint32_t mask) {
    const float qx = mQueryCentre.x, qy = mQueryCentre.y, qz = mQueryCentre.z, r = mQueryRadius;
    ObjectPredicator* const predicate = mPredicate;
    if (++mWalk == 0) ++mWalk;  // 0 is the mark of a new entry
    // Held in locals: the object calls below would otherwise make them be read again per entry.
    const uint32_t walk = mWalk, stamp = mStamp;
    // A node is stacked only when its circle reaches the query's: the nodes visited, and so the
    // order the objects are found in, stay those of testing each node as it is taken. The stack
    // is sized for the tree's depth, its top held in a register.
    const __m128 qx4 = _mm_set1_ps(qx), qz4 = _mm_set1_ps(qz);
    Node** const bottom = mSphereStack.data();
    Node** top = bottom;
    const float rootReach = r + mRoot->radius;
    if (!(rootReach * rootReach < groundDistanceSqr(mRoot->centre, qx, qz))) *top++ = mRoot;
    while (top != bottom) {
        Node* const node = *--top;
        for (Entry* const entry : node->entries) {
            // Tested once per walk (an entry stored in several nodes is met again); reported once
            // per series. In a series of its own only this walk can have stamped an entry, and it
            // marked the entry as met first.
            if (entry->walk == walk) continue;
            entry->walk = walk;
            if (!Fresh && entry->stamp == stamp) continue;
            IObject* const object = quadObjectOf(entry);
            const uint32_t flags = object->mFlags;
            if constexpr (ByFlags) {
                if ((flags & mask) != mask) continue;
            } else if (predicate != nullptr && !predicate->predicate(object)) {
                continue;
            }
            Pos3 p;
            float b;
            // boundingSphereOf, with the flags read once.
            const float* row = object->mPositionRecord;
            const float* own = object->mRadiusRecord;
            if (ByFlags && row != nullptr && own != nullptr &&
                (flags & (OFTransformationDirty | OFBoundingRadiusDirty | OFIsDisabled)) == 0) {
                p = Pos3(row[0], row[1], row[2]);
                b = *own;
            } else {
                boundingSphereOf(object, p, b);
            }
            b += r;
            const float dx = p.x - qx, dy = p.y - qy, dz = p.z - qz;
            if (dx * dx + dy * dy + dz * dz < b * b) {
                entry->stamp = stamp;
                out.push_back(object);
            }
        }
        unsigned stacked = node->occupied;
        if (stacked == 0) continue;  // a leaf, or children without memberships
        // The four children share one radius, and so one reach; their distances are measured
        // together, as groundDistanceSqr measures each.
        const float reach = r + node->childRadius;
        const float reachSqr = reach * reach;
        const __m128 dx = _mm_sub_ps(_mm_load_ps(node->childX), qx4);
        const __m128 dz = _mm_sub_ps(_mm_load_ps(node->childZ), qz4);
        const __m128 distance = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
        stacked &= unsigned(_mm_movemask_ps(_mm_cmpnlt_ps(_mm_set1_ps(reachSqr), distance)));
        // The last child first, so that the first is taken first.
        while (stacked != 0) {
            const int i = std::bit_width(stacked) - 1;
            *top++ = node->children[i];
            stacked &= ~(1u << i);
        }
    }
}

void QuadTreeCuller::sphereQuery(std::vector<IObject*>& out, bool fresh) {
    // A predicate that keeps by flags alone is tested in the walk itself, without a call per entry.
    uint32_t mask = 0;
    const bool byFlags = mPredicate != nullptr && mPredicate->keepsByFlagsOnly(mask);
    if (byFlags)
        fresh ? sphereWalk<true, true>(out, mask) : sphereWalk<true, false>(out, mask);
    else
        fresh ? sphereWalk<false, true>(out, 0) : sphereWalk<false, false>(out, 0);
}

void QuadTreeCuller::getObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                                ObjectPredicator* predicate) {
    if (mRoot == nullptr) return;
    ++mStamp;
    mQueryCentre = centre;
    mQueryRadius = radius;
    mPredicate = predicate;
    sphereQuery(out, true);
}

void QuadTreeCuller::appendGetObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                                      ObjectPredicator* predicate) {
    if (mRoot == nullptr) return;
    mQueryCentre = centre;
    mQueryRadius = radius;
    mPredicate = predicate;
    sphereQuery(out, false);
}

// ---- Frustum query --------------------------------------------------------------------------

void QuadTreeCuller::getObjects(const Frustum& frustum, std::vector<IObject*>& inside, std::vector<IObject*>& partial,
                                ObjectPredicator* predicate) {
    if (mRoot == nullptr) return;
    ++mStamp;
    // The camera matrix levelled onto the ground plane: up is straight up, forward and right lie
    // flat.
    Mat4 m = frustum.mMatrix;
    float fx = m[8], fy = m[9], fz = m[10];
    const float lengthSqr = fx * fx + fy * fy + fz * fz;
    if (lengthSqr < kQuadEpsilon) {
        fx = fy = fz = 0.0f;
    } else if (std::fabs(lengthSqr - 1.0f) >= kQuadEpsilon) {
        const float inverse = 1.0f / std::sqrt(lengthSqr);
        fx *= inverse, fy *= inverse, fz *= inverse;
    }
    m[4] = 0.0f, m[5] = 1.0f, m[6] = 0.0f;
    m[0] = fz, m[1] = 0.0f, m[2] = -fx;
    m[8] = fx, m[9] = 0.0f, m[10] = fz;
    mFrustum = frustum;
    mFrustum.transform(m);
    mPredicate = predicate;
    mInside = &inside;
    mPartial = &partial;
    const bool visibility = predicate == nullptr || (predicate->getFlags() & 0x2u) != 0;
    frustumWalk(mRoot, visibility);
}

void QuadTreeCuller::frustumWalk(Node* start, bool visibility) {
    static constexpr int planeOrder[4] = {4, 5, 0, 1};
    const CullerPlanes<4> planes(mFrustum, planeOrder);
    const float height = mFrustum.mMatrix[13];
    std::vector<Node*>& pending = mStack;
    pending.assign(1, start);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        const auto side = planes.side(node->centre.x, height, node->centre.z, node->radius);
        if (side == CullerPlanes<4>::Outside) continue;
        if (side == CullerPlanes<4>::Inside) {
            takeAll(node, visibility);
            continue;
        }
        for (Entry* entry : node->entries) {
            // Only an entry taken in this walk carries its stamp: testing it first spares reading
            // the object again for each further node it is stored in.
            if (entry->stamp == mStamp) continue;
            IObject* object = quadObjectOf(entry);
            if (visibility && (object->getFlags() & OFIsVisible) == 0) continue;
            entry->stamp = mStamp;
            if (!visibility && !mPredicate->predicate(object)) continue;
            mPartial->push_back(object);
        }
        if (!node->isLeaf())
            for (int i = 3; i >= 0; --i)
                if (node->children[i]->count != 0) pending.push_back(node->children[i]);
    }
}

// Every entry of a wholly visible node and its subtree: inside, unless it is stored in several
// nodes and its circle reaches beyond the node's.
void QuadTreeCuller::takeAll(Node* top, bool visibility) {
    mInsideCentre = top->centre;
    mInsideRadius = top->radius;
    std::vector<Node*>& pending = mTakeStack;
    pending.assign(1, top);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (Entry* entry : node->entries) {
            if (entry->stamp == mStamp) continue;
            IObject* object = quadObjectOf(entry);
            if (visibility) {
                if ((object->getFlags() & OFIsVisible) == 0) continue;
                entry->stamp = mStamp;
            } else {
                entry->stamp = mStamp;
                if (!mPredicate->predicate(object)) continue;
            }
            if (entry->memberships.size() == 1) {
                mInside->push_back(object);
                continue;
            }
            const Pos3 p = absolutePositionOf(object);
            const float reach = boundingRadiusOf(object) + mInsideRadius;
            if (groundDistanceSqr(mInsideCentre, p.x, p.z) < reach * reach)
                mInside->push_back(object);
            else
                mPartial->push_back(object);
        }
        if (!node->isLeaf())
            for (int i = 3; i >= 0; --i)
                if (node->children[i]->count != 0) pending.push_back(node->children[i]);
    }
}

// ---- Direction query ------------------------------------------------------------------------

void QuadTreeCuller::getObjects(const Pos3& start, const Vec3& direction, RayCandidates& out) {
    if (mRoot == nullptr) return;
    const float length = direction.getMagnitude();
    if (length < 0.001f) return;
    ++mStamp;
    const Vec3 s(start.x, start.y, start.z);
    const Vec3 e = s + direction;
    Vec3 dn = direction;
    dn *= 1.0f / length;
    // The ground-plane direction; a vertical segment has none and searches the nodes around its
    // ground point.
    const float groundLength = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    float dx = 0.0f, dz = 0.0f;
    if (groundLength > 0.0f) dx = direction.x / groundLength, dz = direction.z / groundLength;
    const float h = groundLength * 0.5f;
    const float mx = s.x + dx * h, mz = s.z + dz * h;
    mStack.assign(1, mRoot);
    while (!mStack.empty()) {
        Node* node = mStack.back();
        mStack.pop_back();
        const float c = node->radius;
        const Vec3& n = node->centre;
        const float reach = c + h;
        if (reach * reach < groundDistanceSqr(n, mx, mz)) continue;
        const float vx = n.x - s.x, vz = n.z - s.z;
        const float t = vx * dx + vz * dz;
        if (c * c < groundDistanceSqr(n, s.x + dx * t, s.z + dz * t)) continue;
        if (t < 0) {
            if (c * c < vx * vx + vz * vz) continue;
        } else if (t > 2.0f * h) {
            if (c * c < groundDistanceSqr(n, e.x, e.z)) continue;
        }
        for (Entry* entry : node->entries) {
            if (entry->stamp == mStamp) continue;
            entry->stamp = mStamp;
            IObject* object = quadObjectOf(entry);
            const float b = boundingRadiusOf(object);
            const Pos3 pp = absolutePositionOf(object);
            const Vec3 p(pp.x, pp.y, pp.z);
            const Vec3 toObject = p - s;
            const float key = dn.dot(toObject);
            if (toObject.getMagnitudeSqr() < b * b || (p - e).getMagnitudeSqr() < b * b) {
                out.emplace_back(key, object);
            } else if (key >= 0) {
                Vec3 nearest = dn;
                nearest *= key;
                nearest += s;
                if ((nearest - p).getMagnitudeSqr() < b * b) out.emplace_back(key, object);
            }
        }
        if (!node->isLeaf())
            for (int i = 3; i >= 0; --i)
                if (node->children[i]->count != 0) mStack.push_back(node->children[i]);
    }
}

}  // namespace vosk::zarn::world
