/*
 * Selectors turn an object into a level of detail, 0 being the most detailed. A template passes
 * its path and thresholds to a selector's init, which copies both, so later changes to the
 * template are not seen until init runs again. getLodLevel walks the path and gives the object it
 * reaches to the kind's getLodLevelRelative, which compares a scaled squared camera distance or a
 * compare value with the ascending thresholds. The pool must exist before the first selector is
 * made.
 */
#include "Engine/WorldObjTemplLod/LodSelectors.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObjTemplLod/LodObject.h"
#include "Engine/WorldObjTemplLod/LodSelectorTemplates.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::world {

IMemoryPool* PathLodSelector::mMemoryPool = nullptr;

// The list must be ascending, as the search is binary. With {100, 400}, 100 gives 0, 250 gives 1
// and 500 gives 2; an empty list gives 0.
int lodThresholdLevel(const std::vector<float>& ascending, float value) {
    return static_cast<int>(std::lower_bound(ascending.begin(), ascending.end(), value) - ascending.begin());
}

// ---- Memory ----------------------------------------------------------------------------------

void PathLodSelector::createMemoryPool() {
    if (mMemoryPool != nullptr) return;
    mMemoryPool =
        vosk::zarn::createMemoryPool(static_cast<int>(LodSelectorPoolBlockSize),
                                     static_cast<int>(LodSelectorPoolBlockSize) * kPoolBlocksPerChunk, false, 0);
}

// Being noexcept, this may return null, and the new expression then yields null without running
// the constructor.
void* PathLodSelector::operator new(size_t size) noexcept {
    if (mMemoryPool == nullptr || size > LodSelectorPoolBlockSize) {
        streamError() << "mem err";
        return nullptr;
    }
    return mMemoryPool->alloc(size);
}

void PathLodSelector::operator delete(void* block) {
    if (block != nullptr && mMemoryPool != nullptr) mMemoryPool->free(block);
}

PathLodSelector::~PathLodSelector() {
    if (mOwner != nullptr) mOwner->remove(this);
}

int32_t PathLodSelector::release() {
    // The count is kept in a local because the object is gone after the delete.
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* PathLodSelector::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ILodSelector || iid == IID_IPathLodSelector)
        return static_cast<IPathLodSelector*>(const_cast<PathLodSelector*>(this));
    return nullptr;
}

// ---- Path ------------------------------------------------------------------------------------

void PathLodSelector::init(IPathLodSelectorTemplate* selectorTemplate) {
    mSteps.clear();
    mStepNames.clear();
    if (selectorTemplate == nullptr) return;
    std::string rest = selectorTemplate->getPath();
    // Each pass removes a slash, a token or both, so the loop ends. "../child/Wheel" gives
    // StepParent, StepFirstChild and StepNamedChild, with "Wheel" alone in mStepNames. The
    // keywords are matched with case, so "Child" is taken as a template name.
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        if (slash == 0) {
            rest.erase(0, 1);
            slash = rest.find('/');
        }
        const std::string token = rest.substr(0, slash);
        if (token == "..") {
            mSteps.push_back(StepParent);
        } else if (token == "child") {
            mSteps.push_back(StepFirstChild);
        } else if (token == "sibling") {
            mSteps.push_back(StepNextSibling);
        } else {
            mSteps.push_back(StepNamedChild);
            mStepNames.push_back(token);
        }
        rest.erase(0, token.size());
    }
}

int PathLodSelector::getLodLevel(const ILodObject* lodObject) const {
    if (lodObject == nullptr) return 0;
    auto* node =
        static_cast<const ICompositeObject*>(static_cast<IObject*>(lodObject->queryInterface(IID_ICompositeObject)));
    // Advances on named steps only, since mStepNames has no entry for the other kinds.
    size_t named = 0;
    for (Step step : mSteps) {
        if (node == nullptr) break;
        switch (step) {
            case StepParent: node = node->getParent(); break;
            case StepFirstChild: node = node->getChild(); break;
            case StepNextSibling: node = node->getNextSibling(); break;
            case StepNamedChild: {
                const std::string& name = mStepNames[named++];
                const ICompositeObject* found = nullptr;
                // Only direct children are searched and the first match wins; no match leaves
                // null, which ends the walk.
                for (const ICompositeObject* c = node->getChild(); c != nullptr; c = c->getNextSibling()) {
                    const IObjectTemplate* t = c->getTemplate();
                    if (t != nullptr && compareIgnoreCase(t->getName(), name) == 0) {
                        found = c;
                        break;
                    }
                }
                node = found;
                break;
            }
        }
    }
    // A path that reaches no object measures nothing: the most detailed level.
    return node != nullptr ? getLodLevelRelative(node) : 0;
}

float PathLodSelector::cameraDistanceSquared(float x, float y, float z) {
    IObject* camera = objectManager != nullptr ? objectManager->getCamera() : nullptr;
    if (camera == nullptr) return 0.0f;
    const Mat4& at = camera->getAbsoluteTransformation();
    const float dx = at[12] - x, dy = at[13] - y, dz = at[14] - z;
    return dx * dx + dy * dy + dz * dz;
}

// The field of view is squared because the distance is. A squared distance of 100 with factor 1
// and a field of view of 0.5 gives 25, so a narrow view counts objects as nearer.
float PathLodSelector::scaleDistance(float squared) {
    float value = squared * LodObject::m_distanceLodFactor;
    if (rend::renderView != nullptr) {
        const float fov = rend::renderView->getFieldOfView();
        value *= fov * fov;
    }
    return value;
}

float PathLodSelector::scaledCameraDistanceSquared(const ICompositeObject* object) {
    const Pos3& p = object->getAbsolutePosition();
    return scaleDistance(cameraDistanceSquared(p.x, p.y, p.z));
}

// ---- Kinds -----------------------------------------------------------------------------------

namespace {

// The template's values (one fewer than its levels) into the selector's list, squared or as they are.
template <class T>
void copyValues(std::vector<float>& out, const T* selectorTemplate, float (T::*value)(unsigned) const, bool squared) {
    // Values are appended, so callers clear the list first. Squaring keeps the ascending order
    // only for values that are not negative: 30 and 60 become 900 and 3600.
    const int n = selectorTemplate->getLodLevelCount() - 1;
    for (int i = 0; i < n; ++i) {
        const float v = (selectorTemplate->*value)(static_cast<unsigned>(i));
        out.push_back(squared ? v * v : v);
    }
}

}  // namespace

int DistLodSelector::getLodLevelRelative(const ICompositeObject* object) const {
    if (object == nullptr) return 0;
    const float r = (object->getFlags() & OFBoundingRadiusDirty) != 0 ? 0.0f : object->getBoundingRadius();
    const Mat4& at = object->getAbsoluteTransformation();
    // The squared radius is taken off the squared distance: 10 away with radius 6 gives 100 - 36 =
    // 64. A camera inside the radius gives a negative value, which with a positive factor means
    // level 0.
    const float value = scaleDistance(cameraDistanceSquared(at[12], at[13], at[14]) - r * r);
    return lodThresholdLevel(m_lodValues, value);
}

void DistLodSelector::init(IDistLodSelectorTemplate* selectorTemplate) {
    PathLodSelector::init(selectorTemplate);
    m_lodValues.clear();
    if (selectorTemplate == nullptr) return;
    copyValues(m_lodValues, selectorTemplate, &IDistLodSelectorTemplate::getLodDistance, true);
}

int CompareLodSelector::getLodLevelRelative(const ICompositeObject*) const {
    // The thresholds were squared by init while the compare value is used as set: a template value
    // of 3 is passed once the compare value exceeds 9.
    return lodThresholdLevel(m_lodValues, m_compareValue);
}

void CompareLodSelector::init(ICompareLodSelectorTemplate* selectorTemplate) {
    m_compareValue = 0.0f;
    PathLodSelector::init(selectorTemplate);
    m_lodValues.clear();
    if (selectorTemplate == nullptr) return;
    copyValues(m_lodValues, selectorTemplate, &ICompareLodSelectorTemplate::getLodComparison, true);
}

int DistCompareLodSelector::getLodLevelRelative(const ICompositeObject* object) const {
    // A lone threshold of 0.5 works as a switch: the distance is ignored, and exactly 0.5 gives 1,
    // where lodThresholdLevel would give 0.
    if (m_lodValues.size() == 1 && m_lodValues[0] == 0.5f) return m_compareValue < 0.5f ? 0 : 1;
    // A limit of 0 or less turns this test off. The limit meets a squared, scaled distance and is
    // squared neither here nor in init.
    if (m_lodDistance > 0.0f && object != nullptr && scaledCameraDistanceSquared(object) > m_lodDistance) return 0;
    return lodThresholdLevel(m_lodValues, m_compareValue);
}

void DistCompareLodSelector::init(IDistCompareLodSelectorTemplate* selectorTemplate, float lodDistance) {
    m_compareValue = 0.0f;
    m_lodDistance = lodDistance;
    PathLodSelector::init(selectorTemplate);
    m_lodValues.clear();
    if (selectorTemplate == nullptr) return;
    copyValues(m_lodValues, selectorTemplate, &IDistCompareLodSelectorTemplate::getLodComparison, false);
}

int DistCompareLodSelector2::getLodLevelRelative(const ICompositeObject* object) const {
    if (m_comparisonLodSelectorValue == 0) return 0;
    // One past the levels that distance can give: two thresholds give 0 to 2 by distance and 3
    // here. The template must offer the destroyed level and setUseDestroyedLod must have asked for
    // it.
    if (m_useDestroyedLod && m_hasDestroyedLod) return static_cast<int>(m_lodValues.size()) + 1;
    const float value = object != nullptr ? scaledCameraDistanceSquared(object) : 0.0f;
    return lodThresholdLevel(m_lodValues, value);
}

void DistCompareLodSelector2::init(IDistCompareLodSelectorTemplate2* selectorTemplate) {
    PathLodSelector::init(selectorTemplate);
    m_useDestroyedLod = false;
    m_hasDestroyedLod = selectorTemplate != nullptr && selectorTemplate->getHasDestroyedLod();
    // The selector gives level 0 until this switch is set to something else.
    m_comparisonLodSelectorValue = 0;
    m_lodValues.clear();
    if (selectorTemplate == nullptr) return;
    copyValues(m_lodValues, selectorTemplate, &IDistCompareLodSelectorTemplate2::getLodDistance, true);
}

}  // namespace vosk::zarn::world
