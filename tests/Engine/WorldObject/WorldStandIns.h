/*
 * Answers the engine's world, geometry, view and terrain interfaces from plain public members, so
 * a test sets up a case by writing fields and checks it by reading the recorded calls. An Object
 * registers with its manager, passes on changes of its grid flag, and forwards component queries
 * to the Geometry it holds, whose switches decide which interfaces are seen. Object, Template and
 * Geometry are reference counted; Selector, TemplateManager, RenderView and Terrain ignore
 * counting and live as long as their owner keeps them. CullerClasses must be in place before the
 * object manager that needs it is made. The flag-call list and the id counter are shared by all
 * objects and are not reset here.
 */
#pragma once
// Small stand-ins for world objects, templates and geometries that behave towards the object
// manager, the cullers and the object utilities as the real classes do.
#include <cmath>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "ObjectStandIn.h"

namespace standin {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

// While it lives, the global class manager is one of its own that knows the object module's
// cullers, so that an object manager made meanwhile gets its four cullers.
class CullerClasses {
public:
    // Keeps the previous global pointer without touching its reference count, then installs the
    // replacement before the module is registered with it.
    CullerClasses() : mSaved(classManager) {
        classManager = new ClassManager();
        auto* module = new ObjectModule();
        classManager->registerServer(module);
        // Gives back the reference held since construction; the guard does not use the module
        // after this.
        module->release();
    }
    // Releases whatever the global points to at that moment, so the pointer is restored only
    // afterwards. Nested guards must therefore end in reverse order of creation, and nothing else
    // may swap the global in between.
    ~CullerClasses() {
        classManager->release();
        classManager = mSaved;
    }
    // A copy would release the replacement and restore the saved pointer a second time.
    CullerClasses(const CullerClasses&) = delete;
    CullerClasses& operator=(const CullerClasses&) = delete;

private:
    ClassManager* mSaved;
};

// Frustum of a camera looking along its matrix's third row with a 90-degree opening both ways.
inline Frustum cameraFrustum(const Mat4& camera, float nearDistance, float farDistance) {
    // The planes are written in camera space with z forward, and a point inside gives a negative
    // value on all six. With near 1 and far 1000, the point (0, 0, 10) gives -9 and -990 on the
    // last two and about -7.07 on each side plane; (20, 0, 10) gives about +7.07 on the second
    // plane and is outside.
    Frustum f;
    // The square root of one half gives the diagonal side normals unit length, so plane values are
    // true distances.
    const float s = std::sqrt(0.5f);
    f.mLocalPlanes[0] = Plane(-s, 0, -s, 0);
    f.mLocalPlanes[1] = Plane(s, 0, -s, 0);
    f.mLocalPlanes[2] = Plane(0, -s, -s, 0);
    f.mLocalPlanes[3] = Plane(0, s, -s, 0);
    f.mLocalPlanes[4] = Plane(0, 0, -1, nearDistance);
    f.mLocalPlanes[5] = Plane(0, 0, 1, -farDistance);
    // Comes last because it carries the finished local planes to the camera's place; planes set
    // after it would not be taken into account.
    f.transform(camera);
    return f;
}

// A template with a settable class id and implementation pointer. It creates no objects:
// createObject answers null.
class Template : public ObjectTemplate, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    Template(std::string name, uint32_t classId = 38014) : mClassId(classId) {
        setName(name);
        // Each new template gets id 1, so two of them share an id unless the test sets another.
        setId(1);
    }
    IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return mClassId; }
    // Answers only for the template's own class id, and even then null until the test fills
    // mImplementation.
    void* queryImplementation(uint32_t classId) override { return classId == mClassId ? mImplementation : nullptr; }
    IObject* createObject() const override { return nullptr; }

    uint32_t mClassId;
    // Borrowed: the template never frees it, so the test keeps the implementation alive.
    void* mImplementation = nullptr;
};

// A geometry whose collision shape is a sphere around the placed origin.
class Geometry : public geom::IGeometry,
                 public geom::IVectorCollider,
                 public geom::IScaleable,
                 public geom::ICollisionMesh,
                 public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit Geometry(float hitRadius = 1.0f) : mHitRadius(hitRadius), mRadius(hitRadius) {
        // The box stays at one unit each way whatever the hit radius is. Box, mRadius and
        // mHitRadius are independent after construction, so a test that changes one must change
        // the others itself if they are to agree.
        mBox = LocalBoundingBox(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    }
    // The three switches hide an interface from callers without needing another class. The pointer
    // is returned without an added reference, so callers must not release it.
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<Geometry*>(this);
        if (iid == IID_IBase || iid == geom::IID_IGeometry) return static_cast<geom::IGeometry*>(self);
        if (iid == geom::IID_IVectorCollider && mCollider) return static_cast<geom::IVectorCollider*>(self);
        if (iid == geom::IID_IScaleable && mScaleable) return static_cast<geom::IScaleable*>(self);
        if (iid == geom::IID_ICollisionMesh && mCollisionMesh) return static_cast<geom::ICollisionMesh*>(self);
        return nullptr;
    }
    void draw(rend::IRenderView*, geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 8; }
    bool isSupported(geom::IRenderContext*) override { return true; }
    geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    LocalBoundingBox& getBoundingBox() override { return mBox; }
    float getRadius() override { return mRadius; }
    void setTransformation(const Mat4&) override {}
    void overideTransformation(bool) override {}
    void setIntensity(float intensity, float t) override {
        mIntensity = intensity;
        mIntensityT = t;
    }
    void setScale(const Vec3& scale) override { mScale = scale; }
    const Vec3& getScale() override { return mScale; }
    unsigned getNumCollisionLods() override { return mLodCount; }
    unsigned getCollisionLod() override { return mLod; }
    // Stores the level without checking it against mLodCount and logs repeated values too, so the
    // history shows each call in order.
    void setCollisionLod(unsigned level) override {
        mLod = level;
        mLodHistory.push_back(level);
    }
    uint32_t getVertexCount() const override { return uint32_t(mVertices.size()); }
    const geom::CollisionVertex* getVertices() const override { return mVertices.empty() ? nullptr : mVertices.data(); }
    uint32_t getFaceCount() const override { return uint32_t(mFaces.size()); }
    const geom::CollisionFace* getFaces() const override { return mFaces.empty() ? nullptr : mFaces.data(); }
    // Gives the mesh one level of detail: the triangles of the box from -half to half.
    void makeBoxMesh(float half) {
        // Replaces an earlier mesh, so pointers obtained from getVertices or getFaces before this
        // call are no longer valid. The bounding box and hit radius are left as they were.
        mVertices.clear();
        for (int i = 0; i < 8; ++i) {
            geom::CollisionVertex v;
            // The bits of the index choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner
            // 5 is binary 101, hence (half, -half, half).
            v.setPosition(Vec3((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half));
            mVertices.push_back(v);
        }
        // Each row goes round the edge of one side, so that cutting it between its first and third
        // corner gives two triangles that cover it: 0, 1, 3, 2 becomes 0, 1, 3 and 0, 3, 2.
        static const uint16_t kSides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                              {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        mFaces.clear();
        for (const auto& q : kSides) {
            mFaces.push_back({{q[0], q[1], q[2]}, 0});
            mFaces.push_back({{q[0], q[2], q[3]}, 0});
        }
        mLodCount = 1;
    }

    // Solves |c + t * motion| = radius for the smallest t from 0 to 1, where c is the start
    // relative to the centre. With radius 1 at the origin, start (-3, 0, 0) and motion (4, 0, 0):
    // a = 16, b = -24, k = 8, disc = 64, t = 0.5, so the hit is at (-1, 0, 0). The three float
    // outputs are left unwritten.
    bool getDistanceToGeometry(bool, const Mat4& m, const Vec3& start, const Vec3& motion, Vec3& axisOut,
                               Vec3& pointOut, float&, float&, float&, int* material) const override {
        // Recorded before any early return, so misses are counted as well. The logs are mutable
        // because this method is const.
        mCalls.push_back({start, motion});
        mLodsAsked.push_back(mLod);
        // A negative radius turns hits off while the queries are still logged.
        if (mHitRadius < 0) return false;
        // Only the translation is read; rotation and scale in the matrix do not affect the sphere.
        const Vec3 centre(m[12], m[13], m[14]);
        const Vec3 c = start - centre;
        const float a = motion.dot(motion);
        const float b = 2 * c.dot(motion);
        const float k = c.dot(c) - mHitRadius * mHitRadius;
        const float disc = b * b - 4 * a * k;
        // A zero motion would divide by zero below, and a negative discriminant means that the
        // line passes the sphere by.
        if (a == 0 || disc < 0) return false;
        float t = (-b - std::sqrt(disc)) / (2 * a);
        // A negative entry with k at or below zero means the start is inside or on the sphere,
        // which counts as a hit at t = 0. With k above zero both roots have the same sign, so a
        // sphere behind the start stays negative and is rejected next.
        if (t < 0) t = k <= 0 ? 0.0f : (-b + std::sqrt(disc)) / (2 * a);
        if (t < 0 || t > 1) return false;
        Vec3 step = motion;
        step *= t;
        pointOut = start + step;
        // Not normalised: it is as long as the hit point is far from the centre, which is zero for
        // a start exactly at the centre.
        axisOut = pointOut - centre;
        if (material != nullptr) *material = mMaterial;
        return true;
    }

    struct Call {
        Vec3 from, segment;
    };
    float mHitRadius;
    float mRadius;
    LocalBoundingBox mBox;
    Vec3 mScale{1, 1, 1};
    bool mCollider = true, mScaleable = false, mCollisionMesh = true;
    int mMaterial = -1;  // the surface material a hit reports
    unsigned mLodCount = 0, mLod = 0;
    std::vector<geom::CollisionVertex> mVertices;
    std::vector<geom::CollisionFace> mFaces;
    std::vector<unsigned> mLodHistory;
    // The level of detail in force at each collision query, in step with mCalls.
    mutable std::vector<unsigned> mLodsAsked;
    float mIntensity = -5, mIntensityT = 0;
    mutable std::vector<Call> mCalls;
};

class Object : public ObjectStandIn, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit Object(IObjectManagerForImpl* manager = nullptr, Template* objectTemplate = nullptr,
                    uint32_t flags = 0x2090400)
        : mManager(manager) {
        // Flags are written directly rather than through updateFlags, so construction logs no flag
        // call and makes no grid request of its own.
        mTemplate = objectTemplate;
        mFlags = flags;
        mId = manager ? manager->getNewID() : ++sNextId;
        // Registration follows the id, flags and template, so the manager is handed an object
        // whose fields are already filled.
        if (manager) manager->registerObject(this);
    }
    ~Object() override {
        if (mManager) {
            // Runs before unregistering, so that a grid removal caused by the cleared flags
            // reaches a manager that still has the object registered. It also logs the object once
            // more in sFlagCalls.
            updateFlags(0, 0x29838u);
            mManager->unregisterObject(this);
        }
        if (mOwnedGeometry) mOwnedGeometry->release();
    }
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IObject ? static_cast<IObject*>(const_cast<Object*>(this)) : nullptr;
    }
    using ObjectStandIn::updateFlags;
    // Works out both changes from the old flags, so the grid is told only of real transitions.
    // With flags 0110, set 0011 and clear 0100, added is 0001, removed is 0100 and the result is
    // 0011. A bit in both masks is flipped.
    void updateFlags(uint32_t set, uint32_t clear) override {
        // Logged even when no flag changes or there is no manager.
        mFlagCalls.push_back(this);
        const uint32_t added = set & ~mFlags, removed = clear & mFlags;
        mFlags = (mFlags | added) & ~removed;
        if (mManager == nullptr) return;
        if (added & OFIsInGrid) mManager->addObjectToGrid(this);
        if (removed & OFIsInGrid) mManager->removeObjectFromGrid(this);
    }
    // Only clears flags; the object is neither deleted nor unregistered, and its references stay
    // as they are.
    void immediateDestroy() override { updateFlags(0, 0x29C39u); }
    bool setComponent(uint32_t iid, IBase* component) override {
        if (iid != geom::IID_IGeometry) return false;
        // The new component is referenced before the old one is released, so setting the same
        // component again cannot destroy it in between. Null simply removes the current one.
        if (component) component->addRef();
        if (mOwnedGeometry) mOwnedGeometry->release();
        // The counted reference is held here; mGeometryComp is a borrowed view of the same
        // component and is valid only as long as this one is.
        mOwnedGeometry = component;
        mGeometryComp =
            component ? static_cast<geom::IGeometry*>(component->queryInterface(geom::IID_IGeometry)) : nullptr;
        return true;
    }
    IBase* queryComponent(uint32_t componentIid, uint32_t wantedIid) const override {
        // The geometry answers for itself, so switching off its mCollider, for example, also hides
        // the collider here.
        if (componentIid != geom::IID_IGeometry || mGeometryComp == nullptr) return nullptr;
        return mGeometryComp->queryInterface(wantedIid);
    }

    // Writes the translation only, keeping the rotation, and tells the manager nothing.
    void setPosition(float x, float y, float z) { mTransform[12] = x, mTransform[13] = y, mTransform[14] = z; }
    // Appends a child at the end of the sibling chain.
    using ObjectStandIn::addChild;
    // Returns the child with its own type, so a test can create and attach it in one expression.
    Object* addChild(Object* child) {
        ObjectStandIn::addChild(child);
        return child;
    }

    // Null for an object outside any manager. Otherwise it must outlive the object, because the
    // destructor calls it.
    IObjectManagerForImpl* mManager;
    IBase* mOwnedGeometry = nullptr;
    std::vector<IObject*>& mFlagCalls = sFlagCalls;

    // One log for all objects, in call order. Clear it before the calls to be checked, and only
    // compare its pointers, since an entry may outlast its object.
    static inline std::vector<IObject*> sFlagCalls;
    static inline uint32_t sNextId = 1000;
};

// Puts every object at level 0 and ignores compare values; only its class id can be chosen.
class Selector : public ILodSelector {
public:
    explicit Selector(uint32_t classId) : mClassId(classId) {}
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getClassID() const override { return mClassId; }
    int getLodLevel(const ILodObject*) const override { return 0; }
    void setLodSelectorCompareValue(float) override {}
    float getLodSelectorCompareValue() const override { return 0.0f; }
    int getLodLevelRelative(const ICompositeObject*) const override { return 0; }
    uint32_t mClassId;
};

// A level-of-detail object: getChild answers the highest level while the switch is set.
class LodObject : public Object, public ILodObject {
public:
    using Object::Object;
    // Both bases declare the counting methods, so these send calls through either one to the
    // single count in Object.
    int32_t addRef() override { return Object::addRef(); }
    int32_t release() override { return Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_ILodObject) return static_cast<ILodObject*>(const_cast<LodObject*>(this));
        return Object::queryInterface(iid);
    }
    ICompositeObject* getChild() const override {
        // mHighest is separate from mLevels and from the child chain, so a test must set it, or
        // the answer is null while the switch is on.
        return world::LodObjectSwitches::m_forceHighestLod ? mHighest : Object::getChild();
    }
    ILodSelector* getLodSelector() override { return mSelector; }
    const std::vector<ICompositeObject*>& getLodChilds() override { return mLevels; }

    ICompositeObject* mHighest = nullptr;
    ILodSelector* mSelector = nullptr;
    std::vector<ICompositeObject*> mLevels;
};

// The template manager's look-ups, from tables the test fills.
class TemplateManager : public IObjectTemplateManager {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void registerTemplateClass(uint32_t, const std::string&) override {}
    void getTemplateClasses(std::list<std::pair<uint32_t, std::string>>&) override {}
    const std::string& getClassNameFromTemplateClassID(uint32_t) override { return none; }
    uint32_t getClassIDFromTemplateClassName(const std::string&) override { return 0; }
    const IObjectTemplate* getTemplate(const std::string& name) override {
        // An exact match on the name, with null for an unknown one; the overloads that take an id
        // or an object always answer null.
        auto it = templates.find(name);
        return it == templates.end() ? nullptr : it->second;
    }
    const IObjectTemplate* getTemplate(const std::string&, uint32_t) override { return nullptr; }
    const IObjectTemplate* getTemplate(const IObject*, uint32_t) override { return nullptr; }
    const IObjectTemplate* getTemplate(const IObjectTemplate*, uint32_t) override { return nullptr; }
    void deleteAll() override {}
    void deleteTemplate(const std::string&) override {}
    void deleteTemplate(const IObjectTemplate*) override {}
    IObject* getObjectOfCIDAndInputId(IObject*, uint32_t, int) override { return nullptr; }
    // The object of the tree for the interface and input id, from `objects`.
    IObject* getObjectOfIIDAndInputId(IObject* root, uint32_t iid, int inputId) override {
        // Matches root, interface and input id together and does not walk the tree, so an entry
        // stored for a child is not found from its parent.
        auto it = objects.find({root, iid, inputId});
        return it == objects.end() ? nullptr : it->second;
    }
    const IObjectTemplate* getActiveObjectTemplate() override { return active; }
    void setActiveObjectTemplate(const IObjectTemplate* t) override { active = t; }
    const IObjectTemplate* createTemplate(uint32_t, const std::string&) override { return nullptr; }
    const IObjectTemplate* createTemplate(const std::string&, const std::string&) override { return nullptr; }
    const IObjectTemplate* getTemplate(uint32_t) override { return nullptr; }
    const std::string& getWorkingFolderAndFile(const std::string&) override { return none; }
    void getAllUsedTemplates(std::vector<const IObjectTemplate*>&) override {}
    void preCacheObjects() override {}
    uint32_t getClassID() override { return CID_ObjectTemplateManager; }

    // Returned by reference from the name getters, so it has to be a member that lives as long as
    // the manager.
    std::string none;
    std::map<std::string, const IObjectTemplate*> templates;
    const IObjectTemplate* active = nullptr;
    std::map<std::tuple<IObject*, uint32_t, int>, IObject*> objects;
};

// A render view with a fixed frustum; the transformation places the camera only.
class RenderView : public rend::IRenderView {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void setViewPort(const Vec4&) override {}
    const Vec4& getViewPort() override { return mViewPort; }
    void setFieldOfView(float f) override { mFieldOfView = f; }
    float getFieldOfView() override { return mFieldOfView; }
    float getStartFieldOfView() override { return mFieldOfView; }
    float getFieldOfViewModifier() override { return 1; }
    float getInverseFieldOfViewModifier() override { return 1; }
    void setNearPlane(float d) override { mNearPlane = d; }
    float getNearPlane() override { return mNearPlane; }
    void setViewDistance(float d) override { mViewDistance = d; }
    float getViewDistance() override { return mViewDistance; }
    void setAspect(float a) override { mAspect = a; }
    float getAspect() override { return mAspect; }
    void setProjectionType(rend::ProjectionType) override {}
    rend::ProjectionType getProjectionType() override { return rend::ProjectionType(0); }
    void setOrthoWidth(float) override {}
    float getOrthoWidth() override { return 0; }
    void setOrthoHeight(float) override {}
    float getOrthoHeight() override { return 0; }
    // Leaves mFrustum alone: a test that moves the camera and wants matching culling must assign
    // the frustum too, for example from cameraFrustum.
    void setTransformation(const Mat4& m) override { mTransform = m; }
    const Mat4& getTransformation() override { return mTransform; }
    const Mat4& getViewMatrix() override { return Mat4::getIdentity(); }
    const Mat4& getProjectionMatrix() override { return Mat4::getIdentity(); }
    const Mat4& getProjectionMatrixTranspose() override { return Mat4::getIdentity(); }
    const Frustum& getFrustum() override { return mFrustum; }
    // Hands out the view itself, so changes made through the clone show in the original.
    rend::IRenderView* clone() override { return this; }

    Vec4 mViewPort{0, 0, 1, 1};
    // The field of view is a quarter turn in radians, the same 90 degrees as cameraFrustum opens,
    // but changing it does not change mFrustum.
    float mFieldOfView = 1.5707964f, mViewDistance = 1000, mNearPlane = 1, mAspect = 1;
    Frustum mFrustum;
    Mat4 mTransform = Mat4::getIdentity();
};

// A terrain whose light grows along x; static objects up to 5 units each way sample it.
class Terrain : public geom::ITerrain {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    float getSizeX() const override { return 0; }
    float getSizeZ() const override { return 0; }
    void setDebugRLEenabled(bool) override {}
    bool getDebugRLEenabled() override { return false; }
    void setShadowAmbient(Vec3&) override {}
    // Shares its storage with the cull box, so a write through this reference changes that box as
    // well.
    Vec3& getShadowAmbient() override { return mCullBox; }
    void setShadowBorderFadeTime(float) override {}
    float getShadowBorderFadeTime() override { return 0; }
    void setShadowSamplingCullY(float) override {}
    float getShadowSamplingCullY() override { return 0; }
    void* getWaterPatches() override { return nullptr; }
    void setShadowStaticObjectsCullBox(Vec3& box) override { mCullBox = box; }
    Vec3& getShadowStaticObjectsCullBox() override { return mCullBox; }
    // Depends on x alone and is not clamped, so the result shows where the light was sampled: x =
    // -20 gives 80.
    float getIntensity(Vec3& position) override { return position.x + 100; }
    float getHeight(float, float) const override { return 0; }
    // Height above the ground beneath.
    float getAltitude(const Pos3& p) const override { return p.y - getHeight(p.x, p.z); }
    int getMaterial(float, float) const override { return 0; }
    // Leaves the caller's normal as it was, as getHeightAndNormal does.
    void getNormal(float, float, Vec3&) const override {}
    float getHeightAndNormal(float, float, Vec3&) const override { return 0; }
    float getSlope(float, float) const override { return 0; }
    float getWaterLevel(float, float) const override { return 0; }
    void setWaterLevel(float) override {}
    bool getWaterVisible() override { return false; }
    float getXZScale() const override { return 1; }
    void setLightVector(const Vec3&) override {}
    void getShadowCells(rend::IRenderView*, rend::IRenderView*, std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, rend::IRenderView*, geom::IRenderContext*) override {}
    void drawLowestLod(rend::IRenderView*, geom::IRenderContext*, unsigned) override {}
    void drawWater(rend::IRenderView*, geom::IRenderContext*) override {}

    Vec3 mCullBox{5, 5, 5};
};

}  // namespace standin
