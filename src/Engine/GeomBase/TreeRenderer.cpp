/*
 * Keeps the list of trees and passes changes of the shared lighting on to them. A setter stores
 * its value before it walks the list, because the recompute calls carry no argument. Trees stay
 * raw pointers, so an entry must be removed before its tree is destroyed.
 */
#include "Engine/GeomBase/TreeRenderer.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/TreeMesh.h"
#include "Engine/Math/MathUtils.h"

namespace vosk::zarn::geom {

namespace {
// Every listed tree that is one of ours, in list order.
template <class F>
void forEachTreeMesh(const std::vector<ITreeMesh*>& trees, F apply) {
    // A null entry or another ITreeMesh class fails the cast and is passed over.
    for (ITreeMesh* tree : trees)
        if (auto* mesh = dynamic_cast<TreeMesh*>(tree)) apply(*mesh);
}
}  // namespace

IBase* TreeRenderer::create(uint32_t iid, IBase* outer) { return createInstanceOf<TreeRenderer>(iid, outer); }

IBase* TreeRenderer::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ITreeRenderer)
        return static_cast<ITreeRenderer*>(const_cast<TreeRenderer*>(this));
    return nullptr;
}

void TreeRenderer::init() {
    printStub("important?", "Engine/GeomBase/TreeRenderer", __LINE__);
    mInitialised = true;
}

void TreeRenderer::removeTree(ITreeMesh* tree) {
    auto it = std::find(mTrees.begin(), mTrees.end(), tree);
    if (it == mTrees.end()) {
        streamError() << "Couldn't find treemesh in list";
        return;
    }
    // Erasing keeps the order of the remaining entries; a second entry of the same tree stays
    // listed.
    mTrees.erase(it);
}

void TreeRenderer::setLightDirection(const Vec3& direction) {
    mLightDirection = direction;
    forEachTreeMesh(mTrees, [](TreeMesh& tree) { tree.updateLightConstants(); });
}

void TreeRenderer::setBillboardLightScale(const Vec3& scale) {
    mBillboardLightScale = scale;
    forEachTreeMesh(mTrees, [](TreeMesh& tree) { tree.updateBillboardColor(); });
}

Vec3 rotateY(const Vec3& v, float angle) {
    // At a quarter turn c is 0 and s is 1, so (0, 0, 1) becomes (1, 0, 0).
    const float c = clampedCos(angle), s = clampedSin(angle);
    return Vec3(c * v.x + s * v.z, v.y, c * v.z - s * v.x);
}

}  // namespace vosk::zarn::geom
