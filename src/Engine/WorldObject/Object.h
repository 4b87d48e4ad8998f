#pragma once
// The behaviour every world object shares (BObject, over the interface its final class exposes),
// the composite layer with parent, child and sibling links and the transformation relative to the
// parent (BCompositeObject), the player layer with the input, child and layer ids
// (BPlayerObject), and the three concrete classes that game objects build on.
//
// The members are defined in Object.cpp and ObjectScript.cpp for the three interfaces.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

class IObjectManagerForImpl;

template <class I>
class BObject : public I, public io::IConsoleSaveable {
public:
    explicit BObject(const IObjectTemplate* objectTemplate);
    BObject(const BObject&) = delete;
    BObject& operator=(const BObject&) = delete;

    // IBase is answered by the concrete class; the console-saveable side reaches the same object.
    using I::addRef;
    using I::queryInterface;
    using I::release;
    using I::updateFlags;

    void init() override;
    void destroy() override;
    void immediateDestroy() override;
    bool isObjectDestroyed() override { return mDestroyRequested; }
    bool setComponent(uint32_t iid, IBase* component) override;
    IBase* queryComponent(uint32_t componentIid, uint32_t wantedIid) const override;
    void updateFlags(uint32_t set, uint32_t clear) override;
    const std::string& getName() const override { return mName; }
    void setName(const std::string& name) override;
    const Pos3& getAbsolutePosition() const override;
    void setAbsolutePosition(const Pos3& position) override;
    const Mat4& getAbsoluteTransformation() const override { return mAbsoluteTransformation; }
    void setAbsoluteTransformation(const Mat4& transformation) override;
    float getBoundingRadius() const override;
    void handleVisualUpdate(float, float) override {}
    void handleFrameUpdate(float) override {}
    void handleUpdate(float, unsigned int) override {}
    bool handleCollision(IObject*, const Vec3&, const Vec3&, const Vec3&, int, int) override { return true; }
    void updateComponents() override;
    uint32_t getUpdateFrequency() const override { return mUpdateFrequency; }
    UpdateFreqencyType getUpdateFrequencyType() const override { return mUpdateFrequencyType; }
    void setUpdateFrequencyType(UpdateFreqencyType type) override { mUpdateFrequencyType = type; }
    const Vec3& getRelativePosition() const override { return Vec3::getZero(); }
    void setRelativePosition(const Vec3&) override {}
    const Mat4& getRelativeTransformation() const override { return Mat4::getIdentity(); }
    void setRelativeTransformation(const Mat4&) override {}
    ICompositeObject* getChild() const override { return nullptr; }
    void addChild(ICompositeObject* child) override;
    void removeChild(ICompositeObject* child) override;
    void addSibling(ICompositeObject* sibling) override;
    void removeSibling(ICompositeObject* sibling) override;
    void setParent(ICompositeObject* parent) override;
    void resetCachedRootParents() override {}
    void handlePlayerInput(IPlayer*, const io::PlayerInput&, float) override {}
    void handleMessage(TemplateMessage, IPlayer*) override {}
    int8_t getInputId() const override { return 0; }
    void setInputId(int8_t) override {}
    int8_t getChildId() const override { return 0; }
    void setChildId(int8_t) override {}
    int32_t internalRelease() override;

    // "Object.create <template> ", the name, the absolute position, the rotation when it is not
    // zero, then the geometry's own lines; always true.
    bool makeScript(io::IStream* stream) override;

    // The object manager's implementation side, fetched by the first construction.
    static IObjectManagerForImpl* mObjectManagerImpl;

protected:
    ~BObject() override;

    mutable Mat4 mAbsoluteTransformation;
    mutable float mBoundingRadius = 0.01f;
    // Components without a fast slot by their ids, in the ids' order (an object holds a few: a
    // walk finds one sooner than a tree's search), each holding one reference.
    std::vector<std::pair<uint32_t, IBase*>> mComponents;
    std::string mName;
    uint32_t mUpdateFrequency = 0;
    UpdateFreqencyType mUpdateFrequencyType = 0;
    bool mDestroyRequested = false;
};

// The manager's side is defined beside the constructors (Object.cpp) for the three object faces.
extern template IObjectManagerForImpl* BObject<IObject>::mObjectManagerImpl;
extern template IObjectManagerForImpl* BObject<ICompositeObject>::mObjectManagerImpl;
extern template IObjectManagerForImpl* BObject<IPlayerObject>::mObjectManagerImpl;

template <class I>
class BCompositeObject : public BObject<I> {
public:
    explicit BCompositeObject(const IObjectTemplate* objectTemplate);

    void destroy() override;
    void immediateDestroy() override;
    bool setComponent(uint32_t iid, IBase* component) override;
    IBase* queryComponent(uint32_t componentIid, uint32_t wantedIid) const override;
    void updateFlags(uint32_t set, uint32_t clear) override;
    const Pos3& getAbsolutePosition() const override;
    void setAbsolutePosition(const Pos3& position) override;
    const Mat4& getAbsoluteTransformation() const override;
    void setAbsoluteTransformation(const Mat4& transformation) override;
    float getBoundingRadius() const override;
    const Vec3& getRelativePosition() const override;
    void setRelativePosition(const Vec3& position) override;
    const Mat4& getRelativeTransformation() const override;
    void setRelativeTransformation(const Mat4& transformation) override;
    ICompositeObject* getChild() const override { return mFirstChild; }
    void addChild(ICompositeObject* child) override;
    void removeChild(ICompositeObject* child) override;
    void addSibling(ICompositeObject* sibling) override;
    void removeSibling(ICompositeObject* sibling) override;
    void setParent(ICompositeObject* parent) override;
    void resetCachedRootParents() override;

    void parentBoundingRadiusWasUpdated() const override {}
    void updateFlags(uint32_t set, uint32_t clear) const override;
    void updateFlagsRecursive(uint32_t set, uint32_t clear) override;

protected:
    ~BCompositeObject() override = default;

    // updateFlagsRecursive's walk, inline where the class calls it itself.
    void markChildren(uint32_t set, uint32_t clear) {
        for (ICompositeObject* child = mFirstChild; child != nullptr; child = child->mNextSibling) {
            const uint32_t flags = child->mFlags;
            if (child->mQuietFlagUpdates && (set & ~flags) == 0 && (clear & flags) == 0) continue;
            child->updateFlags(set, clear);
        }
    }
    // updateFlags past its two quick answers (nothing new; only the dirty mark new).
    [[gnu::noinline]] void updateFlagsInFull(uint32_t set, uint32_t clear);
    // Derives the absolute transformation from the relative one, or the relative one from the
    // absolute one, when it is marked stale.
    void deriveAbsolute() const {
        if ((this->mFlags & OFTransformationDirty) != 0 && (this->mFlags & OFIsAbsolute) == 0) deriveAbsoluteNow();
    }
    void deriveRelative() const {
        if (this->mParent != nullptr &&
            (this->mFlags & (OFTransformationDirty | OFIsAbsolute)) == (OFTransformationDirty | OFIsAbsolute))
            deriveRelativeNow();
    }
    // deriveAbsolute's and deriveRelative's work, out of the getters' way.
    [[gnu::noinline]] void deriveAbsoluteNow() const;
    [[gnu::noinline]] void deriveRelativeNow() const;
    // The absolute setters of a child (through its relative transformation), out of a root's way.
    [[gnu::noinline]] void setAbsolutePositionUnderParent(const Pos3& position);
    [[gnu::noinline]] void setAbsoluteTransformationUnderParent(const Mat4& transformation);
    // A removed child becomes its own master where it stands and goes back into the grid.
    void detachChild(ICompositeObject* child);
    void markResponsePhysics(ICompositeObject* child);

    ICompositeObject* mFirstChild = nullptr;
    // updateFlagsRecursive is the walk of the first child and its siblings (markChildren); a class
    // whose own walk reaches other children as well clears it.
    bool mMarksFirstChildren = true;
    // The shared identity while the object has no parent, a block of the matrix pool while it has.
    Mat4* mRelativeTransformation;
};

template <class I>
class BPlayerObject : public BCompositeObject<I> {
public:
    explicit BPlayerObject(const IObjectTemplate* objectTemplate) : BCompositeObject<I>(objectTemplate) {}

    void init() override;
    int8_t getInputId() const override { return mInputId; }
    void setInputId(int8_t id) override { mInputId = id; }
    int8_t getChildId() const override { return mChildId; }
    void setChildId(int8_t id) override { mChildId = id; }
    void handlePlayerInput(IPlayer*, const io::PlayerInput&, float) override {}
    void handleMessage(TemplateMessage, IPlayer*) override {}

    int8_t getLayerId() const override { return mLayerId; }
    void setLayerId(int8_t id) override { mLayerId = id; }
    void initNetworkableComp() override {}
    void analyseNetworkableObject() override {}

protected:
    ~BPlayerObject() override = default;

    int8_t mInputId = -1;
    int8_t mChildId = -1;
    int8_t mLayerId = -1;
};

// The concrete classes: a reference count and a class factory over each layer. Their storage
// comes from the world object pool.
#define VOSK_WORLD_OBJECT_CLASS(Name, Base, Interface)           \
    class Name : public Base<Interface> {                        \
    public:                                                      \
        explicit Name(const IObjectTemplate* objectTemplate);    \
        static IBase* create(uint32_t iid, IBase* outer);        \
        static void* operator new(size_t size) noexcept;         \
        static void operator delete(void* block);                \
        int32_t addRef() override { return ++mRefCount; }        \
        int32_t release() override;                              \
        IBase* queryInterface(uint32_t iid) const override;      \
        int32_t internalRelease() override { return release(); } \
        virtual uint32_t getClassID() const;                     \
        int32_t getRefCount() const { return mRefCount; }        \
                                                                 \
    protected:                                                   \
        ~Name() override = default;                              \
                                                                 \
    private:                                                     \
        int32_t mRefCount = 1;                                   \
    };

VOSK_WORLD_OBJECT_CLASS(Object, BObject, IObject)
VOSK_WORLD_OBJECT_CLASS(CompositeObject, BCompositeObject, ICompositeObject)
VOSK_WORLD_OBJECT_CLASS(PlayerObject, BPlayerObject, IPlayerObject)

#undef VOSK_WORLD_OBJECT_CLASS

// The first object whose template has `classId`: the node, then its later siblings with their
// subtrees, then the node's own subtree; disabled objects are skipped with their subtrees, and a
// node of `stopClassId` ends the search at its level. Callers pass the first child of the object
// whose descendants they search. Plain objects are walked alike: they have no links.
IObject* internalFindFirstChildOfCID(IObject* node, unsigned int classId, unsigned int stopClassId);
// Appends the objects after the node (its next sibling and first child, each followed by its own)
// that carry every bit of the mask; the node itself is never appended.
void _getChilds(IObject* node, unsigned int mask, std::vector<IObject*>& out);

}  // namespace vosk::zarn::world
