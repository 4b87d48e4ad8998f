#pragma once
// What standard and animated meshes share: the template base, which loads the ".sm" mesh file
// (header, colliders, levels of detail, shadow levels, portal mesh) and keeps the drawing settings,
// and the instance base, which holds a counted reference to its template and hands out the mesh's
// light sampler. The server keeps no level geometry: the level blocks are read past.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IStandardMeshRenderer.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/LightSampling.h"
#include "Engine/Geom/Module/CollisionPrimitives.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomBase/IStandardMeshTemplate.h"
#include "Engine/GeomBase/StandardMeshLightSampling.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/IStreamPersist.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Rend/IRenderer.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/RendMisc/RenderBlocks.h"
#include "engine/console/Console.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::geom {

inline constexpr const char* kStandardMeshBaseSource = "Engine/GeomBase/StandardMeshBase";
// Level blocks per level of detail below which a count is believed.
inline constexpr uint32_t kMaxLodBlocks = 10000;

// A pool of instance blocks, `perChunk` to a chunk, chaining a further chunk when full: made by
// the class manager's pool class, or the standard pool without a class manager.
IMemoryPool* createInstancePool(size_t blockBytes, int perChunk);

// Blocks of an instance pool: null after "mem err" on the error channel when the pool does not
// exist; a block given back to a pool that no longer exists is reported the same way.
void* allocInstance(IMemoryPool* pool, size_t size);
void freeInstance(IMemoryPool* pool, void* block);
void closeInstancePool(IMemoryPool*& pool);

// The classes a mesh file may name: the collision meshes (asked for IID_IVectorCollider) and the
// portal mesh (IID_IPortalMesh) when the class manager has them registered. Any other id is
// refused before anything is created.
bool isMeshFileClass(uint32_t classId, uint32_t iid);

// False, with a warning naming the mesh, for a scale with a component of 0 or not finite: such a
// scale would make the next one, and the collider's division by it, infinite.
bool usableMeshScale(const Vec3& scale, const std::string& meshName);

// Skips n bytes of the stream; false (nothing skipped) when fewer are left.
bool skipBytes(io::IStream* stream, uint64_t n);

// The name of the lightmap of a mesh of that template placed at `transformation`: the game's
// level folder, "ObjectLightmaps/", the name and the position's whole units.
std::string meshLightmapName(const std::string& templateName, const Mat4& transformation);

// A counted reference to a renderer buffer: copying adds a reference, destroying releases it.
template <class T>
class BlockBuffer {
public:
    BlockBuffer() = default;
    BlockBuffer(const BlockBuffer& other) : mPtr(other.mPtr) {
        if (mPtr != nullptr) mPtr->addRef();
    }
    BlockBuffer& operator=(const BlockBuffer& other) {
        if (this != &other) {
            reset(other.mPtr);
            if (mPtr != nullptr) mPtr->addRef();
        }
        return *this;
    }
    ~BlockBuffer() { reset(nullptr); }
    // Takes over a reference the caller held.
    void reset(T* ptr) {
        if (mPtr != nullptr) mPtr->release();
        mPtr = ptr;
    }
    T* get() const { return mPtr; }

private:
    T* mPtr = nullptr;
};

// One drawable piece of a level of detail.
struct StandardMeshBlock {
    std::string materialName;
    int32_t value = 0;
    BlockBuffer<rend::IVertexBlock> vertexBlock;
    std::vector<uint8_t> vertexData;
    uint32_t vertexDataBytes = 0;
    BlockBuffer<rend::IIndexBlock> indexBlock;
    std::vector<uint16_t> indexData;
    uint32_t indexDataBytes = 0;
    uint8_t extra[12] = {};
    uint32_t flags = 0;  // 4: left out of mesh simplification
};

// The header of one level block in the mesh file: w1 * w2 bytes of vertex data and w3 16-bit
// indexes follow all the headers of the level.
struct BlockInfo {
    uint32_t w0 = 0;
    uint32_t w1 = 0;
    uint32_t w2 = 0;
    uint32_t w3 = 0;
};

// Reads one level's block headers and skips its block bodies, every count and size checked
// against the bytes left. The assertion reports a block count of 10000 or more, which is refused.
bool skipLodSection(io::IStream* stream, const std::string& file);
// Reads past a whole level section: the level count, then each level as skipLodSection does.
bool skipLodSections(io::IStream* stream, const std::string& file);

// The switches standard and animated mesh templates share: the collision level shown by drawing
// (stored and reported only) and the merge of each level's blocks.
struct MeshClassSwitches {
    static inline int32_t drawCollisionLod = -1;
    static inline int32_t simplifyMeshes = 0;
};

// ---- Template base ------------------------------------------------------------------------------

template <class ITemplate, class Mesh, class Block>
class BStandardMeshTemplate : public ITemplate, public IStringInit, public IScaleable, public io::IConsoleSaveable {
public:
    static constexpr uint32_t kLodDistances = 10;

    BStandardMeshTemplate() {
        for (uint32_t i = 0; i < kLodDistances; ++i) mLodDistance[i] = float(i) * 150.0f;
        // Templates defined between the start and end of a global cluster belong to it.
        if (rend::renderer != nullptr) {
            mUseCluster = rend::renderer->getGlobalCluster();
            mClusterVertexOffset = rend::renderer->getGlobalStaticVertexBufferNumBytes();
        }
        if (!mUseCluster.empty() && io::mainConsole != nullptr) mClusterFolder = io::mainConsole->getWorkingPath();
    }
    BStandardMeshTemplate(const BStandardMeshTemplate&) = delete;
    BStandardMeshTemplate& operator=(const BStandardMeshTemplate&) = delete;
    virtual ~BStandardMeshTemplate() {
        if (mPortalCollider != nullptr) mPortalCollider->release();
        if (mPortalMesh != nullptr) mPortalMesh->release();
        for (ICollisionMesh* mesh : mCollisionMeshes)
            if (mesh != nullptr) mesh->release();
        for (IVectorCollider* collider : m_collider)
            if (collider != nullptr) collider->release();
        if (mRegistered)
            MemoryInfoCenter::unregisterMemory("StandardMeshTemplate", "StandardMeshTemplate", mName, templateBytes());
    }

    // IGeometryTemplate
    void setName(const std::string& name) override {
        if (mRegistered)
            MemoryInfoCenter::unregisterMemory("StandardMeshTemplate", "StandardMeshTemplate", mName, templateBytes());
        mName = name;
        MemoryInfoCenter::registerMemory("StandardMeshTemplate", "StandardMeshTemplate", mName, templateBytes());
        mRegistered = true;
    }
    const std::string& getName() const override { return mName; }
    IGeometry* createGeometry() override {
        if (!mBuilt) build();
        return mBuilt ? createInstance() : nullptr;
    }

    // IStandardMeshTemplate
    void setFile(const std::string& file) override { mFile = file; }
    const std::string& getFile() override { return mFile; }
    uint32_t getLodCount() override { return uint32_t(mLods.size()); }
    void setLodDistance(uint32_t lod, float distance) override {
        if (lod < kLodDistances) mLodDistance[lod] = distance;
    }
    float getLodDistance(uint32_t lod) override {
        return lod < getLodCount() && lod < kLodDistances ? mLodDistance[lod] : 0.0f;
    }
    void reload() override {
        unbuild();
        build();
    }
    void setTextureFadeMaxDist(float distance) override {
        mTextureFadeMaxDist = distance;
        mTextureFadeFactor = 1.0f / (distance * distance);
    }
    float getTextureFadeMaxDist() override { return mTextureFadeMaxDist; }
    float getTextureFadeFactor() const { return mTextureFadeFactor; }
    void setAlphaLodDistance(float distance) override { mAlphaLodDistance = distance; }
    float getAlphaLodDistance() override { return mAlphaLodDistance; }
    void setAlphaTestValue(float value) override { mAlphaTestValue = value; }
    float getAlphaTestValue() override { return mAlphaTestValue; }
    void setTriangleSortLodDistance(float distance) override { mTriangleSortLodDistance = distance; }
    float getTriangleSortLodDistance() override { return mTriangleSortLodDistance; }
    void setuseCluster(const std::string& cluster) override { mUseCluster = cluster; }
    const std::string& getuseCluster() override { return mUseCluster; }
    void setHasDynamicShadow(bool on) override { mHasDynamicShadow = on; }
    bool getHasDynamicShadow() override { return mHasDynamicShadow; }
    void setShadowAmbient(Vec3& ambient) override { mShadowAmbient = ambient; }
    const Vec3& getShadowAmbient() override { return mShadowAmbient; }
    void setCullFactor(float factor) override { mCullFactor = factor; }
    float getCullFactor() const override { return mCullFactor; }

    // IStringInit: the mesh file.
    bool init(const std::string& text) override {
        setFile(text);
        return true;
    }
    // IScaleable
    void setScale(const Vec3& scale) override {
        if (usableMeshScale(scale, mName)) mScale = scale;
    }
    const Vec3& getScale() override { return mScale; }
    // IConsoleSaveable: templates of this kind write no lines of their own.
    bool makeScript(io::IStream*) override { return false; }

    virtual void setPath(const std::string& path) { mPath = path; }
    virtual const std::string& getPath() const { return mPath.empty() ? defaultPath() : mPath; }

    // Loads the mesh file and the shaders; built when both succeed.
    virtual bool build() {
        static unsigned int timer = Profiler::NoTimer;
        ScopedProfilerTimer timed(timer, "StandardMesh_build");
        if (!load() || !loadShaders()) return false;
        mBuilt = true;
        return true;
    }
    virtual void unbuild() {
        mLods.clear();
        mBuilt = false;
    }
    virtual bool load() {
        static unsigned int timer = Profiler::NoTimer;
        ScopedProfilerTimer timed(timer, "StandardMesh_load");
        const std::string fileName = getPath() + mFile + ".sm";
        io::IStream* stream =
            io::fileManager != nullptr ? io::fileManager->open(fileName, io::Open, io::Read, 0) : nullptr;
        if (stream == nullptr) {
            streamWarning() << "Couldn't open standard mesh \"" << fileName << "\"";
            return false;
        }
        const bool loaded = load(stream);
        stream->release();
        return loaded;
    }
    virtual bool load(io::IStream* stream) {
        if (!loadHeader(stream) || !loadCollision(stream) || !loadLods(stream)) return false;
        if (mVersion < 9) return true;
        uint32_t hasShadowLods = 0;
        if (!io::safeRead(stream, hasShadowLods)) return refused("the shadow word is missing");
        if (hasShadowLods != 0) {
            if (!loadShadowLods(stream)) return false;
        } else if (mHasDynamicShadow) {
            streamWarning() << "Shadow has been set by " << mName
                            << " GeometryTemplate but .sm file doesn't support it ";
        }
        return loadPortalMesh(stream);
    }
    virtual bool loadHeader(io::IStream* stream) {
        static unsigned int timer = Profiler::NoTimer;
        ScopedProfilerTimer timed(timer, "StandardMesh_loadHeader");
        uint32_t version = 0;
        uint32_t minor = 0;
        if (!io::safeRead(stream, version) || !io::safeRead(stream, minor)) return refused("the header is cut short");
        mVersion = version;
        if (version < 8 || version > 10) {
            streamWarning() << "Invalid StandardMesh version " << version << "." << minor << " in file \"" << mFile
                            << "\", expected " << 8 << "->" << 10 << ".x";
            return false;
        }
        LocalBoundingBox box;
        float* corners[6] = {&box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z};
        for (float* corner : corners)
            if (!io::safeRead(stream, *corner)) return refused("the header is cut short");
        for (const float* corner : corners)
            if (!std::isfinite(*corner)) return refused("its bounding box holds a value that is not a finite number");
        box.calcRadius();
        mBoundingBox = box;
        mRadius = box.radius;
        if (version >= 10 && !io::safeRead(stream, mLightmapped)) return refused("the header is cut short");
        return true;
    }
    virtual bool loadCollision(io::IStream* stream) {
        static unsigned int timer = Profiler::NoTimer;
        ScopedProfilerTimer timed(timer, "StandardMesh_loadCollision");
        uint32_t count = 0;
        if (!io::safeRead(stream, count)) return refused("the collider count is missing");
        if (count > stream->getAvailableBytes() / 4) return refused("more colliders than the file holds");
        for (size_t i = count; i < m_collider.size(); ++i) {
            if (m_collider[i] != nullptr) m_collider[i]->release();
            if (mCollisionMeshes[i] != nullptr) mCollisionMeshes[i]->release();
        }
        m_collider.resize(count, nullptr);
        mCollisionMeshes.resize(count, nullptr);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t present = 0;
            if (!io::safeRead(stream, present)) return refused("the colliders are cut short");
            if (present == 0) continue;
            uint32_t classId = 0;
            if (!io::safeRead(stream, classId)) return refused("the colliders are cut short");
            if (m_collider[i] != nullptr) m_collider[i]->release();
            m_collider[i] =
                isMeshFileClass(classId, IID_IVectorCollider)
                    ? static_cast<IVectorCollider*>(classManager->createInstance(classId, IID_IVectorCollider, nullptr))
                    : nullptr;
            if (m_collider[i] == nullptr) {
                // The collider's data cannot be read past without its class: the file is refused.
                Debug::constdebug(DTAssert, kStandardMeshBaseSource, __LINE__, "m_collider[i] != __null")
                    << "Unable to create collider with class id " << classId;
                return false;
            }
            if (auto* persist =
                    static_cast<io::IStreamPersist*>(m_collider[i]->queryInterface(io::IID_IStreamPersist))) {
                if (!persist->load(stream)) {
                    streamWarning() << "Error loading collision mesh in StandardMesh \"" << mFile << "\"";
                    return false;
                }
            }
            if (mCollisionMeshes[i] != nullptr) mCollisionMeshes[i]->release();
            mCollisionMeshes[i] = static_cast<ICollisionMesh*>(m_collider[i]->queryInterface(IID_ICollisionMesh));
            if (mCollisionMeshes[i] != nullptr) mCollisionMeshes[i]->addRef();
        }
        return true;
    }
    virtual bool loadLods(io::IStream* stream) {
        static unsigned int timer = Profiler::NoTimer;
        ScopedProfilerTimer timed(timer, "StandardMesh_loadLods");
        uint32_t count = 0;
        if (!io::safeRead(stream, count)) return refused("the level count is missing");
        if (count > stream->getAvailableBytes() / 4) return refused("more levels than the file holds");
        mLods.assign(count, std::vector<Block>());
        for (uint32_t lod = 0; lod < count; ++lod) {
            std::vector<Block>& entry = mLods[mLightmapped && lod > 0 ? 1 : lod];
            if (!loadLod(stream, entry, lod)) return refused("a level does not fit the file");
        }
        mLods.resize(mLightmapped && count >= 1 ? 1 : count);
        if (!useDynamicVb() && simplifyMeshes() != 0)
            for (size_t lod = 0; lod < mLods.size(); ++lod)
                printStub("probably important", kStandardMeshBaseSource, 646);
        return true;
    }
    // Reads one level's blocks; the server keeps none of them.
    virtual bool loadLod(io::IStream* stream, std::vector<Block>&, uint32_t) { return skipLodSection(stream, mFile); }
    virtual bool loadShadowLods(io::IStream* stream) {
        uint32_t count = 0;
        if (!io::safeRead(stream, count)) return refused("the shadow level count is missing");
        if (count > kMaxLodBlocks) return refused("10000 or more shadow levels");
        mShadowLods.assign(count, std::vector<Block>());
        for (uint32_t i = count; i > 0; --i)
            if (!loadShadowLod(stream, mShadowLods[i - 1], count - i + 1)) return false;
        return true;
    }
    virtual bool loadShadowLod(io::IStream*, std::vector<Block>&, uint32_t) { return true; }
    virtual bool loadPortalMesh(io::IStream* stream) {
        uint32_t hasPortalMesh = 0;
        if (!io::safeRead(stream, hasPortalMesh)) return refused("the portal word is missing");
        if (hasPortalMesh == 0) return true;
        uint32_t classId = 0;
        if (!io::safeRead(stream, classId)) return refused("the portal mesh is cut short");
        if (mPortalMesh != nullptr) mPortalMesh->release();
        mPortalMesh = isMeshFileClass(classId, IID_IPortalMesh)
                          ? static_cast<IPortalMesh*>(classManager->createInstance(classId, IID_IPortalMesh, nullptr))
                          : nullptr;
        if (mPortalMesh == nullptr) return true;
        if (auto* persist = static_cast<io::IStreamPersist*>(mPortalMesh->queryInterface(io::IID_IStreamPersist))) {
            if (!persist->load(stream)) {
                streamWarning() << "Error loading portal mesh in StandardMesh \"" << mFile << "\"";
                return false;
            }
        }
        if (mPortalCollider != nullptr) mPortalCollider->release();
        mPortalCollider = static_cast<IPortalCollider*>(mPortalMesh->queryInterface(IID_IPortalCollider));
        if (mPortalCollider != nullptr)
            mPortalCollider->addRef();
        else
            Debug::constdebug(DTAssert, kStandardMeshBaseSource, __LINE__, "m_portalCollider")
                << "Portal mesh has no collider";
        return true;
    }
    virtual bool useDynamicVb() { return false; }
    virtual bool loadShaders() { return true; }
    virtual Mesh* createInstance() = 0;
    virtual void remove(Mesh*) {}

    // The faces every mesh template answers, or null.
    IBase* answerTemplateFaces(uint32_t iid) const {
        auto* self = const_cast<BStandardMeshTemplate*>(this);
        switch (iid) {
            case IID_IBase:
            case IID_IPersist:
            case IID_IGeometryTemplate:
            case IID_IStandardMeshTemplate: return static_cast<IStandardMeshTemplate*>(self);
            case IID_IStringInit: return static_cast<IStringInit*>(self);
            case io::IID_IConsoleSaveable: return static_cast<io::IConsoleSaveable*>(self);
            case IID_IScaleable: return static_cast<IScaleable*>(self);
            default: return nullptr;
        }
    }

    // Read by instances and tests.
    bool isBuilt() const { return mBuilt; }
    uint32_t getVersion() const { return mVersion; }
    bool isLightmapped() const { return mLightmapped; }
    LocalBoundingBox& getBoundingBox() { return mBoundingBox; }
    float getRadius() const { return mRadius; }
    int32_t getSortMode() const { return mSortMode; }
    std::vector<std::vector<Block>>& lodBlocks() { return mLods; }
    size_t getShadowLodCount() const { return mShadowLods.size(); }
    const std::vector<IVectorCollider*>& colliders() const { return m_collider; }
    const std::vector<ICollisionMesh*>& collisionMeshes() const { return mCollisionMeshes; }
    IPortalMesh* getPortalMesh() const { return mPortalMesh; }
    IPortalCollider* getPortalCollider() const { return mPortalCollider; }
    uint32_t getCollisionLod() const { return mCollisionLod; }
    void setCollisionLodOfAll(uint32_t lod) { mCollisionLod = lod; }
    const std::string& getClusterFolder() const { return mClusterFolder; }
    uint32_t getClusterVertexOffset() const { return mClusterVertexOffset; }

    static int32_t& simplifyMeshes() { return MeshClassSwitches::simplifyMeshes; }

protected:
    // A file that does not hold what it announces: the warning naming it, and false.
    bool refused(const char* what) const {
        streamWarning() << "Invalid StandardMesh file \"" << mFile << "\": " << what;
        return false;
    }
    static const std::string& defaultPath() {
        static const std::string path = "StandardMesh/";
        return path;
    }
    unsigned templateBytes() const { return unsigned(sizeof(*this)); }

    uint32_t mVersion = 0;
    bool mBuilt = false;
    std::string mFile;
    std::string mName;
    std::string mPath;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    LocalBoundingBox mBoundingBox{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)};
    float mRadius = 0.0f;
    int32_t mSortMode = 0;
    float mTextureFadeMaxDist = 200.0f;
    float mTextureFadeFactor = 1.0f / 40000.0f;
    std::vector<std::vector<Block>> mLods;
    std::vector<std::vector<Block>> mShadowLods;
    bool mHasDynamicShadow = false;
    float mLodDistance[kLodDistances];
    bool mLightmapped = false;
    float mAlphaLodDistance = 100.0f;
    float mTriangleSortLodDistance = 10.0f;
    float mAlphaTestValue = 0.0f;
    Vec3 mShadowAmbient{0.0f, 0.0f, 0.0f};
    float mCullFactor = 0.03f;
    uint32_t mCollisionLod = 0;
    std::string mUseCluster;
    std::string mClusterFolder;
    uint32_t mClusterVertexOffset = 0;
    std::vector<IVectorCollider*> m_collider;       // counted
    std::vector<ICollisionMesh*> mCollisionMeshes;  // counted, parallel to m_collider
    IPortalMesh* mPortalMesh = nullptr;             // counted
    IPortalCollider* mPortalCollider = nullptr;     // counted
    bool mRegistered = false;
};

// ---- Instance base ------------------------------------------------------------------------------
// An instance is listed by the renderer from the end of its construction to the start of its
// destruction (the concrete destructor calls leave).

template <class IMesh, class Template>
class BStandardMesh : public IMesh,
                      public IScaleable,
                      public IVectorCollider,
                      public ICollisionMesh,
                      public IPortalMesh,
                      public IPortalCollider,
                      public IViewModifier,
                      public ILightSampleable2,
                      public io::IConsoleSaveable {
public:
    BStandardMesh(Template& from, unsigned instanceBytes) : mTemplate(&from), mInstanceBytes(instanceBytes) {
        mBoundingBox = from.getBoundingBox();
        mScale = from.getScale();
        MemoryInfoCenter::registerMemory("StandardMeshTemplate", "StandardMesh", from.getName(), instanceBytes);
        if (mBoundingBox.radiusOutOfDate) mBoundingBox.calcRadius();
        mRadius = mBoundingBox.radius;
        from.addRef();
        mScaled = !(mScale.x == 1.0f && mScale.y == 1.0f && mScale.z == 1.0f);
        updateStates();
        if (standardMeshRenderer != nullptr) standardMeshRenderer->addMesh(this);
    }
    BStandardMesh(const BStandardMesh&) = delete;
    BStandardMesh& operator=(const BStandardMesh&) = delete;
    virtual ~BStandardMesh() = default;

    // IGeometry
    int32_t getSortMode() override { return mTemplate->getSortMode(); }
    bool isSupported(IRenderContext* context) override { return context == nullptr; }
    IGeometryTemplate* getTemplate() override { return mTemplate; }
    LocalBoundingBox& getBoundingBox() override { return mBoundingBox; }
    float getRadius() override { return mRadius; }
    void setTransformation(const Mat4& transformation) override {
        if (mOverrideTransformation) return;
        mTransformation = &transformation;
        updateStates();
    }
    void overideTransformation(bool on) override { mOverrideTransformation = on; }
    // Blends from the previous intensity over the terrain's shadow fade time; a time of -1 (or at
    // least the fade time, or no fade time at all) sets the new intensity at once.
    void setIntensity(float intensity, float time) override {
        const float fade = terrainBase != nullptr ? terrainBase->getShadowBorderFadeTime() : 0.0f;
        const float t = time > fade ? fade : time;
        const float a = (t == -1.0f || !(fade > 0.0f)) ? 1.0f : t / fade;
        const float value = a * intensity + (1.0f - a) * mPreviousIntensity;
        mIntensity = value;
        mPreviousIntensity = value;
    }
    // IStandardMesh
    void reload() override { mTemplate->reload(); }
    void setAlpha(unsigned char alpha) override { mAlpha = alpha; }
    unsigned char getAlpha() override { return mAlpha; }
    void loadLightmap() override {}
    void unloadLightmap() override {}

    // ILightSampleable2: the mesh's samples from "StandardMesh/" + the template's file.
    bool isActive() override { return mTemplate->isLightmapped(); }
    ILightSampling2* begin() override {
        auto* sampling = new StandardMeshLightSampling();
        if (!sampling->init("StandardMesh/" + mTemplate->getFile(), getLightmapName())) {
            sampling->release();
            return nullptr;
        }
        return sampling;
    }
    bool end(ILightSampling2* sampling) override {
        if (sampling == nullptr) {
            Debug::constdebug(DTAssert, kStandardMeshBaseSource, __LINE__, "sampling != __null");
            return true;
        }
        sampling->release();
        loadLightmap();
        return true;
    }
    std::string getLightmapName() const { return meshLightmapName(mTemplate->getName(), *mTransformation); }

    // IScaleable: the box follows the scale. A component of 0 or not finite is refused with a
    // warning and the scale kept, so that the next scale and the collider's division stay finite.
    void setScale(const Vec3& scale) override {
        if (!usableMeshScale(scale, mTemplate->getName())) return;
        const Vec3 factor = divided(scale, mScale);
        mBoundingBox.min = multiplied(mBoundingBox.min, factor);
        mBoundingBox.max = multiplied(mBoundingBox.max, factor);
        mBoundingBox.radiusOutOfDate = true;
        mBoundingBox.calcRadius();
        mRadius = mBoundingBox.radius;
        mScale = scale;
        mScaled = !(scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f);
        updateStates();
    }
    const Vec3& getScale() override { return mScale; }

    // IVectorCollider: the template's collider at its collision level, in unscaled object space
    // while the scale is set for the one query.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* material) const override {
        const std::vector<IVectorCollider*>& colliders = mTemplate->colliders();
        const uint32_t lod = mTemplate->getCollisionLod();
        if (lod >= colliders.size() || colliders[lod] == nullptr) return false;
        if (!mScaled)
            return colliders[lod]->getDistanceToGeometry(twoSided, transform, position, movement, hitNormal, hitPoint,
                                                         normalMovement, planeDistance, travelValue, material);
        g_scaled = true;
        g_scale = mScale;
        const bool hit =
            colliders[lod]->getDistanceToGeometry(twoSided, transform, position, movement, hitNormal, hitPoint,
                                                  normalMovement, planeDistance, travelValue, material);
        g_scaled = false;
        return hit;
    }

    // ICollisionMesh: the template's collision meshes; the level is the template's, shared by
    // every instance.
    void setCollisionLod(unsigned lod) override {
        const size_t count = mTemplate->collisionMeshes().size();
        if (lod >= count) {
            streamError() << "Cannot set lod " << lod << " that exceeds the total number of lods " << count;
            return;
        }
        mTemplate->setCollisionLodOfAll(lod);
    }
    unsigned getCollisionLod() override { return mTemplate->getCollisionLod(); }
    unsigned getNumCollisionLods() override { return unsigned(mTemplate->collisionMeshes().size()); }
    uint32_t getVertexCount() const override {
        const ICollisionMesh* mesh = collisionMesh();
        return mesh != nullptr ? mesh->getVertexCount() : 0;
    }
    const CollisionVertex* getVertices() const override {
        const ICollisionMesh* mesh = collisionMesh();
        return mesh != nullptr ? mesh->getVertices() : nullptr;
    }
    uint32_t getFaceCount() const override {
        const ICollisionMesh* mesh = collisionMesh();
        return mesh != nullptr ? mesh->getFaceCount() : 0;
    }
    const CollisionFace* getFaces() const override {
        const ICollisionMesh* mesh = collisionMesh();
        return mesh != nullptr ? mesh->getFaces() : nullptr;
    }

    // IPortalMesh and IPortalCollider: the template's portal mesh; without one there are no
    // portals, no corners and no crossing.
    unsigned getPortalCount() const override {
        const IPortalMesh* portals = mTemplate->getPortalMesh();
        return portals != nullptr ? portals->getPortalCount() : 0;
    }
    unsigned getPortalVertexCount(unsigned portal) const override {
        const IPortalMesh* portals = mTemplate->getPortalMesh();
        return portals != nullptr ? portals->getPortalVertexCount(portal) : 0;
    }
    void getPortal(unsigned portal, std::vector<Vec3>& corners) const override {
        if (const IPortalMesh* portals = mTemplate->getPortalMesh()) portals->getPortal(portal, corners);
    }
    const Vec3& getPortalVertex(unsigned portal, unsigned vertex) const override {
        static const Vec3 none(0.0f, 0.0f, 0.0f);
        const IPortalMesh* portals = mTemplate->getPortalMesh();
        return portals != nullptr ? portals->getPortalVertex(portal, vertex) : none;
    }
    bool getFirstPortalIntersection(unsigned& portal, Vec3& hitNormal, Vec3& hitPoint, float& planeDistance,
                                    const Mat4& transform, const Vec3& from, const Vec3& to,
                                    bool frontToBack) const override {
        const IPortalCollider* collider = mTemplate->getPortalCollider();
        return collider != nullptr && collider->getFirstPortalIntersection(portal, hitNormal, hitPoint, planeDistance,
                                                                           transform, from, to, frontToBack);
    }

    // IViewModifier: an own field of view, whose projection the render view works out.
    void setFieldOfView(float fieldOfView) override {
        mFieldOfView = fieldOfView;
        if (fieldOfView == -1.0f || rend::renderView == nullptr) return;
        const float previous = rend::renderView->getFieldOfView();
        rend::renderView->setFieldOfView(fieldOfView);
        mViewProjection = rend::renderView->getProjectionMatrix();
        rend::renderView->setFieldOfView(previous);
    }
    float getFieldOfView() override { return mFieldOfView; }
    const Mat4& getViewProjection() const { return mViewProjection; }

    // IConsoleSaveable: the scale line of a scaled mesh.
    bool makeScript(io::IStream* stream) override {
        if (!mScaled) return true;
        std::ostringstream line;
        line << "Object.geometry.scale " << mScale.x << "/" << mScale.y << "/" << mScale.z << "\n";
        const std::string text = line.str();
        return stream != nullptr && stream->write(text.data(), uint32_t(text.size())) == text.size();
    }

    bool isScaled() const { return mScaled; }
    const Mat4& getScaledTransformation() const { return mScaledTransformation; }

    const Mat4& getTransformation() const { return *mTransformation; }
    float getIntensity() const { return mIntensity; }

    // The faces every mesh instance answers, or null; the portal and light-sampling faces are
    // the standard mesh's own.
    IBase* answerMeshFaces(uint32_t iid) const {
        auto* self = const_cast<BStandardMesh*>(this);
        switch (iid) {
            case IID_IBase:
            case IID_IStandardMesh:
            case IID_IGeometry:
            case IID_IRenderable: return static_cast<IMesh*>(self);
            case IID_IScaleable: return static_cast<IScaleable*>(self);
            case IID_IVectorCollider: return static_cast<IVectorCollider*>(self);
            case IID_ICollisionMesh: return static_cast<ICollisionMesh*>(self);
            case IID_IViewModifier: return static_cast<IViewModifier*>(self);
            case io::IID_IConsoleSaveable: return static_cast<io::IConsoleSaveable*>(self);
            default: return nullptr;
        }
    }
    IBase* answerPortalAndSamplingFaces(uint32_t iid) const {
        auto* self = const_cast<BStandardMesh*>(this);
        if (iid == IID_IPortalMesh) return static_cast<IPortalMesh*>(self);
        if (iid == IID_IPortalCollider) return static_cast<IPortalCollider*>(self);
        if (iid == IID_ILightSampleable2) return static_cast<ILightSampleable2*>(self);
        return nullptr;
    }

protected:
    static Vec3 divided(const Vec3& a, const Vec3& b) { return Vec3(a.x / b.x, a.y / b.y, a.z / b.z); }
    static Vec3 multiplied(const Vec3& a, const Vec3& b) { return Vec3(a.x * b.x, a.y * b.y, a.z * b.z); }
    const ICollisionMesh* collisionMesh() const {
        const std::vector<ICollisionMesh*>& meshes = mTemplate->collisionMeshes();
        const uint32_t lod = mTemplate->getCollisionLod();
        return lod < meshes.size() ? meshes[lod] : nullptr;
    }
    // The scaled transformation: the scale in object space, then the object's transformation.
    void updateStates() {
        if (!mScaled) return;
        mScaledTransformation = *mTransformation;
        const float factor[3] = {mScale.x, mScale.y, mScale.z};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) mScaledTransformation(row, column) *= factor[row];
    }

    // The concrete destructor's steps before its block goes back to the pool: the memory record,
    // the renderer's list, the template's instance and the template reference.
    template <class Self>
    void leave(Self* self) {
        MemoryInfoCenter::unregisterMemory("StandardMeshTemplate", "StandardMesh", mTemplate->getName(),
                                           mInstanceBytes);
        if (standardMeshRenderer != nullptr) standardMeshRenderer->removeMesh(this);
        mTemplate->remove(self);
        mTemplate->release();
        mTemplate = nullptr;
    }

    Template* mTemplate;  // counted
    unsigned mInstanceBytes;
    LocalBoundingBox mBoundingBox;
    float mRadius = 0.0f;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    unsigned char mAlpha = 255;
    bool mOverrideTransformation = false;
    const Mat4* mTransformation = &Mat4::getIdentity();
    bool mScaled = false;
    Mat4 mScaledTransformation = Mat4::getIdentity();
    float mFieldOfView = -1.0f;
    Mat4 mViewProjection = Mat4::getIdentity();
    float mIntensity = 255.0f;
    float mPreviousIntensity = 255.0f;
};

}  // namespace vosk::zarn::geom
