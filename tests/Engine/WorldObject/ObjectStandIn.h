/*
 * Gives tests a concrete world object whose real state is a name, a placement, a radius and a flag
 * word; much of the rest of the interface answers with constants or does nothing. Tree changes go
 * through addChild and removeChild, which relink the sibling chain and keep OFHasChildren in step
 * with mFirstChild. Both call setParent on the child, which keeps OFIsRootParent and drops the
 * cached root parents of its subtree. Links take no references, so whoever builds a tree keeps its
 * objects alive.
 */
#pragma once
// A world object that does nothing of its own: the base of the tests' small objects, which
// override what their test looks at. Its links are the public fields; it keeps no manager
// memberships unless a subclass does.
#include <string>

#include "AIKnowledge/IAIObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/TransformMath.h"

namespace standin {

class ObjectStandIn : public vosk::zarn::world::ICompositeObject {
public:
    using IObject = vosk::zarn::world::IObject;
    using ICompositeObject = vosk::zarn::world::ICompositeObject;
    using IBase = vosk::zarn::IBase;
    using Mat4 = vosk::zarn::Mat4;
    using Vec3 = vosk::zarn::Vec3;
    using Pos3 = vosk::zarn::Pos3;

    ObjectStandIn() {
        // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix, so this starts as the
        // identity.
        for (int i = 0; i < 16; ++i) mTransform[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    ~ObjectStandIn() override {
        // The tests own the components they hand over directly.
        mNetworkableComp = nullptr;
        // Nulled here because the base class destructor runs after this body and would otherwise
        // still see the tests' pointers.
        mResponsePhysicsComp = nullptr;
        mPhysicsNodeComp = nullptr;
        mGeometryComp = nullptr;
        mAIObjectComp = nullptr;
    }

    void init() override {}
    void destroy() override {}
    void immediateDestroy() override {}
    bool isObjectDestroyed() override { return false; }
    bool setComponent(uint32_t, IBase*) override { return false; }
    // The AI component answers as the engine's objects answer it; the others are the tests'.
    IBase* queryComponent(uint32_t component, uint32_t wanted) const override {
        if (component != vosk::qv::ai::IID_IAIObject || mAIObjectComp == nullptr) return nullptr;
        // Asking for the component's own id skips queryInterface, so a component that answers null
        // there is still found. No reference is added here.
        return wanted == component ? static_cast<IBase*>(mAIObjectComp) : mAIObjectComp->queryInterface(wanted);
    }
    // Both masks are taken against the old word, so a bit named in set and clear toggles: with
    // mFlags 01 and both masks 11 the result is (01 | 10) & ~01 = 10.
    void updateFlags(uint32_t set, uint32_t clear) override { mFlags = (mFlags | (set & ~mFlags)) & ~(clear & mFlags); }
    const std::string& getName() const override { return mName; }
    void setName(const std::string& name) override { mName = name; }
    const Pos3& getAbsolutePosition() const override { return vosk::zarn::world::translationOf(mTransform); }
    void setAbsolutePosition(const Pos3& p) override {
        // Elements 12 to 14 hold the translation; the rotation part stays as it was.
        mTransform[12] = p.x, mTransform[13] = p.y, mTransform[14] = p.z;
    }
    const Mat4& getAbsoluteTransformation() const override { return mTransform; }
    void setAbsoluteTransformation(const Mat4& m) override { mTransform = m; }
    float getBoundingRadius() const override { return mRadius; }
    void handleVisualUpdate(float, float) override {}
    void handleFrameUpdate(float) override {}
    void handleUpdate(float, unsigned int) override {}
    bool handleCollision(IObject*, const Vec3&, const Vec3&, const Vec3&, int, int) override { return true; }
    void updateComponents() override {}
    uint32_t getUpdateFrequency() const override { return 0; }
    vosk::zarn::world::UpdateFreqencyType getUpdateFrequencyType() const override { return mFrequency; }
    void setUpdateFrequencyType(vosk::zarn::world::UpdateFreqencyType type) override { mFrequency = type; }
    // Relative placement is not kept: the setters drop their value, and these getters answer zero
    // and identity.
    const Vec3& getRelativePosition() const override { return Vec3::getZero(); }
    void setRelativePosition(const Vec3&) override {}
    const Mat4& getRelativeTransformation() const override { return Mat4::getIdentity(); }
    void setRelativeTransformation(const Mat4&) override {}
    ICompositeObject* getChild() const override { return mFirstChild; }
    // Appends at the end of the sibling chain.
    void addChild(ICompositeObject* child) override {
        // The child's own mNextSibling is not touched, so it has to come in unlinked; otherwise
        // its old followers would join this chain with it.
        child->setParent(this);
        if (mFirstChild == nullptr) {
            mFirstChild = child;
        } else {
            ICompositeObject* last = mFirstChild;
            while (last->mNextSibling) last = last->mNextSibling;
            last->mNextSibling = child;
        }
        mFlags |= vosk::zarn::world::OFHasChildren;
    }
    void removeChild(ICompositeObject* child) override {
        // Walking the address of each link lets the first child and a later one be unlinked by the
        // same assignment.
        ICompositeObject** link = &mFirstChild;
        while (*link && *link != child) link = &(*link)->mNextSibling;
        // For an object that is not in the chain nothing changes, its parent included.
        if (*link == nullptr) return;
        *link = child->mNextSibling;
        // Needed so that a later addChild does not drag the old followers along.
        child->mNextSibling = nullptr;
        child->setParent(nullptr);
        if (mFirstChild == nullptr) mFlags &= ~uint32_t(vosk::zarn::world::OFHasChildren);
    }
    void addSibling(ICompositeObject*) override {}
    void removeSibling(ICompositeObject*) override {}
    void setParent(ICompositeObject* parent) override {
        mParent = parent;
        if (parent)
            mFlags &= ~uint32_t(vosk::zarn::world::OFIsRootParent);
        else
            mFlags |= vosk::zarn::world::OFIsRootParent;
        // A new parent can mean a new root for everything below, so no cached answer may survive.
        resetCachedRootParents();
    }
    void resetCachedRootParents() override {
        mCachedRootParent = nullptr;
        for (ICompositeObject* c = mFirstChild; c; c = c->mNextSibling) c->resetCachedRootParents();
    }
    void handlePlayerInput(vosk::zarn::world::IPlayer*, const vosk::zarn::io::PlayerInput&, float) override {}
    void handleMessage(vosk::zarn::world::TemplateMessage, vosk::zarn::world::IPlayer*) override {}
    int8_t getInputId() const override { return mInputId; }
    void setInputId(int8_t id) override { mInputId = id; }
    int8_t getChildId() const override { return 0; }
    void setChildId(int8_t) override {}
    int32_t internalRelease() override { return release(); }
    void parentBoundingRadiusWasUpdated() const override {}
    void updateFlags(uint32_t set, uint32_t clear) const override {
        // The const overload shares the one implementation, so both change the same word.
        const_cast<ObjectStandIn*>(this)->updateFlags(set, clear);
    }
    void updateFlagsRecursive(uint32_t set, uint32_t clear) override {
        for (ICompositeObject* c = mFirstChild; c; c = c->mNextSibling) c->updateFlags(set, clear);
    }

    std::string mName;
    Mat4 mTransform;
    float mRadius = 1.0f;
    // Head of the chain that runs on through mNextSibling; null exactly when there are no
    // children.
    ICompositeObject* mFirstChild = nullptr;
    vosk::zarn::world::UpdateFreqencyType mFrequency = 0;
    int8_t mInputId = 0;
};

}  // namespace standin
