/*
 * Pairs a settings store with the objects made from it. A template goes from unbuilt to built at
 * the first createGeometry or at a blend or UV setter, and back when remove leaves it without
 * instances. Systems point back at their template without counting it, while the template deletes
 * those still listed when it is destroyed, so a system obtained from createGeometry must not be
 * used after that. The class-wide lists and pools are plain statics shared by all templates, with
 * no lock, so creation and destruction must not overlap across threads.
 */
#pragma once
// Particle systems: the template keeps every setting of one kind of sprite particle (the effect
// templates set them from scripts and save them back); a particle system is one emitter's set of
// particles. The server neither simulates nor draws particles, so every system stays empty; it
// keeps the settings, the instance bookkeeping and the class-wide lists and pools.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Engine/Geom/IGeometry.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Rend/States.h"
#include "Engine/GeomBase/Distributions.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::rend {
class ITexture;
class ITexturePalette;
struct SpriteStateData;
}  // namespace vosk::zarn::rend

namespace vosk::zarn::geom {

inline constexpr uint32_t CID_ParticleSystemTemplate = 0x08855400u;
inline constexpr int kParticlesPerChunk = 1024;
inline constexpr int kParticleSystemsPerChunk = 1024;

class ParticleSystem;

// The five point-sprite values, in the order the point-sprite settings pointer reads them.
struct PointSpriteSettings {
    float minSize = 1.0f;
    float maxSize = 64.0f;
    float scaleCoeffA = 0.0f;
    float scaleCoeffB = 0.0f;
    float scaleCoeffC = 1.0f;
};

// The macro-made setters only assign, whereas the blend and UV setters build the template first,
// which can alter the time to live. The order of those calls therefore matters while the template
// is unbuilt.
class ParticleSystemTemplate final : public IGeometryTemplate, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    ParticleSystemTemplate() = default;
    // Destroys every instance still listed, whatever its reference count.
    ~ParticleSystemTemplate() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getClassID() const override { return CID_ParticleSystemTemplate; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    IGeometry* createGeometry() override;

    // The first build copies the time to live's first parameter into its second and clears its flag.
    bool build();
    // Clears only the flag: the settings and the listed systems stay, and the next build runs in
    // full again.
    void unbuild() { mBuilt = false; }
    bool isBuilt() const { return mBuilt; }
    // Erases the first entry of the system; the last one gone unbuilds the template.
    void remove(ParticleSystem* system);
    void removeInstance(ParticleSystem* system);
    const std::vector<ParticleSystem*>& instances() const { return mInstances; }

    void setTexture(const std::string& texture) { mTexture = texture; }
    const std::string& getTexture() const { return mTexture; }
    // Any number but 0 sets both animation flags; 0 leaves them as they are.
    void setNumAnimationFrames(int32_t count);
    int32_t getNumAnimationFrames() const { return mNumAnimationFrames; }
    // The mask turns any index into 0 or 1, so 2 reads entry 0 and 3 reads entry 1. Both entries
    // are set together, so they agree.
    bool getAnimationFlag(int index) const { return mAnimationFlags[index & 1]; }
    void setSrcBlendMode(rend::BlendMode mode);
    rend::BlendMode getSrcBlendMode() const { return mSrcBlend; }
    void setDestBlendMode(rend::BlendMode mode);
    rend::BlendMode getDestBlendMode() const { return mDestBlend; }
    // UV mode 4 with rotation, 1 without.
    void setUseUVRotation(bool on);
    bool getUseUVRotation() const { return mUseUVRotation; }
    int32_t getUVMode() const { return mUVMode; }
    // Starts at 2 and becomes 8 the first time point sprites are turned on; no setter brings 2
    // back.
    int32_t getSpriteMode() const { return mSpriteMode; }
    // On: sprite mode 8 and the point-sprite settings in use; off: the UV rotation is applied
    // again and the settings are no longer in use (the sprite mode stays).
    void setUsePointSprites(bool on);
    bool getUsePointSprites() const { return mUsePointSprites; }
    // Null while point sprites are off. Otherwise it points into this template, so later changes
    // to a size or coefficient show through it, and it must not outlive the template.
    const PointSpriteSettings* getPointSpriteSettings() const { return mPointSpriteSettings; }
    // Adds every instance to, or removes it from, the projected-lightmap list.
    void setUseProjectedLightmaps(bool on);
    bool getUseProjectedLightmaps() const { return mUseProjectedLightmaps; }

// Each use makes a setter that copies the value into the member and a getter that returns a
// reference to the live member. A caller that keeps the reference sees later changes and must not
// use it after the template is gone. No setter made here builds the template.
#define KORRIN_PARTICLE_SETTING(Type, Name, member)       \
    void set##Name(const Type& value) { member = value; } \
    const Type& get##Name() const { return member; }
    // TimeToLive is the one setting in this list that build rewrites: its second parameter and
    // flag last only until the next build. The five PointSprite entries write into mPointSprite
    // whether or not point sprites are on, and their values survive switching them off and on.
    KORRIN_PARTICLE_SETTING(bool, HasCollisionPhysics, mHasCollisionPhysics)
    KORRIN_PARTICLE_SETTING(bool, HasResponsePhysics, mHasResponsePhysics)
    KORRIN_PARTICLE_SETTING(bool, AttatchToEmitter, mAttatchToEmitter)
    KORRIN_PARTICLE_SETTING(float, CloseDistCullConst, mCloseDistCullConst)
    KORRIN_PARTICLE_SETTING(float, CloseDistCullFadeConst, mCloseDistCullFadeConst)
    KORRIN_PARTICLE_SETTING(RandomDistribution, TimeToLive, mTimeToLive)
    KORRIN_PARTICLE_SETTING(RandomDistribution, Size, mSize)
    KORRIN_PARTICLE_SETTING(RandomDistribution, GravityModifier, mGravityModifier)
    KORRIN_PARTICLE_SETTING(RandomDistribution, Drag, mDrag)
    KORRIN_PARTICLE_SETTING(OverTimeDistribution, SizeOverTime, mSizeOverTime)
    KORRIN_PARTICLE_SETTING(OverTimeDistribution, GravityModifierOverTime, mGravityModifierOverTime)
    KORRIN_PARTICLE_SETTING(OverTimeDistribution, DragOverTime, mDragOverTime)
    KORRIN_PARTICLE_SETTING(bool, TurnsInMovingDirection, mTurnsInMovingDirection)
    KORRIN_PARTICLE_SETTING(bool, UseShimmer, mUseShimmer)
    KORRIN_PARTICLE_SETTING(bool, UseGradiantLighting, mUseGradiantLighting)
    KORRIN_PARTICLE_SETTING(float, GradiantFactor, mGradiantFactor)
    KORRIN_PARTICLE_SETTING(float, PointSpriteMinSize, mPointSprite.minSize)
    KORRIN_PARTICLE_SETTING(float, PointSpriteMaxSize, mPointSprite.maxSize)
    KORRIN_PARTICLE_SETTING(float, PointSpriteScaleCoeffA, mPointSprite.scaleCoeffA)
    KORRIN_PARTICLE_SETTING(float, PointSpriteScaleCoeffB, mPointSprite.scaleCoeffB)
    KORRIN_PARTICLE_SETTING(float, PointSpriteScaleCoeffC, mPointSprite.scaleCoeffC)
    KORRIN_PARTICLE_SETTING(RandomDistribution, InitRotation, mInitRotation)
    KORRIN_PARTICLE_SETTING(RandomDistribution, InitAnimationFrame, mInitAnimationFrame)
    KORRIN_PARTICLE_SETTING(RandomDistribution, AnimationSpeed, mAnimationSpeed)
    KORRIN_PARTICLE_SETTING(RandomDistribution, XYSizeRatio, mXYSizeRatio)
    KORRIN_PARTICLE_SETTING(RandomDistribution, RotationSpeed, mRotationSpeed)
    KORRIN_PARTICLE_SETTING(OverTimeDistribution, XYSizeRatioOverTime, mXYSizeRatioOverTime)
    KORRIN_PARTICLE_SETTING(OverTimeDistribution, RotationSpeedOverTime, mRotationSpeedOverTime)
    KORRIN_PARTICLE_SETTING(OverTimeDistribution, AnimationSpeedOverTime, mAnimationSpeedOverTime)
    KORRIN_PARTICLE_SETTING(OverTimeVec4Distribution, ColorRGBAOverTime, mColorRGBAOverTime)
    KORRIN_PARTICLE_SETTING(RandomDistribution, AlphaTestRef, mAlphaTestRef)
    KORRIN_PARTICLE_SETTING(OverTimeDistribution, AlphaTestRefOverTime, mAlphaTestRefOverTime)
    KORRIN_PARTICLE_SETTING(RandomDistribution, VarianceColor, mVarianceColor)
    KORRIN_PARTICLE_SETTING(bool, HasStaticColor, mHasStaticColor)
    KORRIN_PARTICLE_SETTING(float, MaxFadeOffThreshold, mMaxFadeOffThreshold)
    KORRIN_PARTICLE_SETTING(int32_t, NumFadeOffThresholds, mNumFadeOffThresholds)
#undef KORRIN_PARTICLE_SETTING
    const float* getSpriteColor() const { return mSpriteColor; }
    // Four floats inside the template, as behind getSpriteColor. Neither array has a setter, so
    // both keep their initial values.
    const float* getSpriteColorOffset() const { return mSpriteColorOffset; }

private:
    void buildIfNeeded() {
        if (!mBuilt) build();
    }

    std::vector<ParticleSystem*> mInstances;  // owned
    std::string mName;
    bool mBuilt = false;
    bool mHasCollisionPhysics = false;
    bool mHasResponsePhysics = false;
    bool mAttatchToEmitter = false;
    float mCloseDistCullConst = 0.95f;
    float mCloseDistCullFadeConst = 0.7f;
    RandomDistribution mTimeToLive{CRD_NONE, 10.0f, 0.0f, false};
    RandomDistribution mSize{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mGravityModifier{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mDrag{CRD_NONE, 0.0f, 0.0f, false};
    OverTimeDistribution mSizeOverTime{1.0f};
    OverTimeDistribution mGravityModifierOverTime{1.0f};
    OverTimeDistribution mDragOverTime{1.0f};
    std::string mTexture;
    // Once set these are not cleared again: a count of 4 followed by 0 leaves both true with
    // mNumAnimationFrames at 0.
    bool mAnimationFlags[2] = {false, false};
    int32_t mNumAnimationFrames = 0;
    const PointSpriteSettings* mPointSpriteSettings = nullptr;
    int32_t mSpriteMode = 2;
    rend::BlendMode mSrcBlend = rend::BMSourceAlpha;
    rend::BlendMode mDestBlend = rend::BMInvSourceAlpha;
    int32_t mUVMode = 1;  // nothing reads it before the first setUseUVRotation
    bool mTurnsInMovingDirection = false;
    // Kept apart from mUVMode so that turning point sprites off can derive the mode again: true
    // gives 4, false gives 1.
    bool mUseUVRotation = false;
    bool mUseShimmer = false;
    bool mUseGradiantLighting = false;
    float mSpriteColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float mSpriteColorOffset[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float mGradiantFactor = 0.25f;
    // Systems constructed later read this to decide whether to join the projected-lightmap list;
    // existing instances are added or removed by the setter.
    bool mUseProjectedLightmaps = false;
    bool mUsePointSprites = false;
    PointSpriteSettings mPointSprite;
    RandomDistribution mInitRotation{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mInitAnimationFrame{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mAnimationSpeed{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mXYSizeRatio{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mRotationSpeed{CRD_NONE, 1.0f, 0.0f, false};
    OverTimeDistribution mXYSizeRatioOverTime{1.0f};
    OverTimeDistribution mRotationSpeedOverTime{1.0f};
    OverTimeDistribution mAnimationSpeedOverTime{1.0f};
    OverTimeVec4Distribution mColorRGBAOverTime{255.0f};
    RandomDistribution mAlphaTestRef{CRD_NONE, 0.0f, 0.0f, false};
    OverTimeDistribution mAlphaTestRefOverTime{1.0f};
    RandomDistribution mVarianceColor{CRD_NONE, 0.0f, 0.0f, false};
    bool mHasStaticColor = false;
    float mMaxFadeOffThreshold = 1.0f;
    int32_t mNumFadeOffThresholds = 0;
};

// Holding a reference does not keep a system alive past its template, which deletes listed systems
// directly. Being final keeps each single allocation at sizeof(ParticleSystem), the block size its
// pool is created with.
class ParticleSystem final : public IGeometry, public RefCounted {
public:
    // One particle; the server never makes any.
    struct Particle {
        // Three arguments have no name and are dropped: the float after velocity, the float after
        // c, and the sprite state pointer. The rest land by position, so d, e and f become
        // values3[0] to values3[2], and g, h and i fill values4 likewise.
        Particle(const Vec3& position, double birth, double death, float a, float b, const Vec3& velocity, float,
                 float c, float, float d, float e, float f, bool flag, rend::SpriteStateData*, float g, float h,
                 float i)
            : position(position), times{birth, death}, values{a, b}, velocity(velocity), values2{c},
              flag(flag), values3{d, e, f}, values4{g, h, i} {}
        static void* operator new(size_t size);
        static void operator delete(void* block);

        Vec3 position;
        double times[2];
        float values[2];
        Vec3 velocity;
        float unset = 0.0f;
        float values2[1];
        bool flag;
        float values3[3];
        float values4[3];
    };

    // Joins the class-wide lists but not the owner's instance list, which createGeometry fills.
    // The owner is held by plain pointer and must outlive the system unless detachFromTemplate is
    // called first.
    explicit ParticleSystem(ParticleSystemTemplate& owner);
    ~ParticleSystem() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    static void* operator new(size_t size);
    static void operator delete(void* block);

    size_t getNumParticlesInParticleSystem() const { return mParticles.size(); }
    void addParticle(const Vec3&, const Vec3&, float) {}
    void update(float) {}
    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 3; }
    bool isSupported(IRenderContext*) override { return false; }
    // Null once detachFromTemplate has run; otherwise the pointer is handed out without adding a
    // reference.
    IGeometryTemplate* getTemplate() override { return mTemplate; }
    LocalBoundingBox& getBoundingBox() override { return mBoundingBox; }
    float getRadius() override { return mRadius; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}
    // setTransformation drops its argument, so this stays the identity.
    const Mat4& getAbsoluteTransformation() const { return mAbsoluteTransformation; }
    void setEmitterPosition(const Vec3& position) { mEmitterPosition = position; }
    const Vec3& getEmitterPosition() const { return mEmitterPosition; }
    void setAlphaScale(float scale) { mAlphaScale = scale; }
    float getAlphaScale() const { return mAlphaScale; }
    // The texture pointer is stored without taking a reference, and the destructor does not
    // release it; the same holds for the palette.
    void setLightmap(rend::ITexture* texture) { mLightmap = texture; }
    void setLightmapPalette(rend::ITexturePalette* palette) { mLightmapPalette = palette; }
    void setLightmapOffsetAndSize(Vec2& offset, Vec2& size) {
        mLightmapOffset = offset;
        mLightmapSize = size;
    }
    // Destroys every particle.
    void clear();
    // Called by the template that destroys its instances: the system no longer reaches it.
    void detachFromTemplate() { mTemplate = nullptr; }

    // Calling this early is optional, since operator new calls it and an existing pool is left
    // alone. closeMemory has to wait until no particle is left, because deleting one hands its
    // block back to the pool.
    static void initMemory();
    static void closeMemory();
    static void initParticleSystemMemory();
    static void closeParticleSystemMemory();
    static int32_t getNumParticles() { return mNumParticles; }
    static int32_t getNumRenderedParticles() { return m_numRenderedParticles; }
    static bool getEnable() { return mEnable; }
    static void setEnable(bool on) { mEnable = on; }
    static float getCullFactorScale() { return m_cullFactorScale; }
    static void setCullFactorScale(float scale) { m_cullFactorScale = scale; }
    // The live list: deleting a system removes its node, so a loop that deletes must step past the
    // node first.
    static const std::list<ParticleSystem*>& getParticleSystems() { return m_particleSystems; }
    static const std::list<ParticleSystem*>& getParticleSystemsWithProjectedLightmaps() {
        return m_projectedLightmapParticleSystems;
    }
    static void addToList(ParticleSystem* system) { m_particleSystems.push_back(system); }
    // Adds without looking for an existing entry, so a system can be listed twice, for example
    // when a template's setting is turned on twice.
    static void addToProjectedLightmapList(ParticleSystem* system) {
        m_projectedLightmapParticleSystems.push_back(system);
    }
    static void removeFromList(ParticleSystem* system) { m_particleSystems.remove(system); }
    // list::remove drops every matching entry in one pass, so repeated additions are undone by one
    // call, and a system that was not listed changes nothing. The destructor relies on both.
    static void removeFromProjectedLightmapList(ParticleSystem* system) {
        m_projectedLightmapParticleSystems.remove(system);
    }

    // Inline statics give one pool of each kind for the whole program, however many sources
    // include the header. Both stay null until the first allocation or an explicit init call.
    static inline IMemoryPool* mMemoryPool = nullptr;
    static inline IMemoryPool* m_particleSystemMemoryPool = nullptr;
    static inline int32_t mNumParticles = 0;
    static inline int32_t m_numRenderedParticles = 0;
    static inline bool mEnable = true;
    static inline float m_cullFactorScale = 1.0f;

private:
    static inline std::list<ParticleSystem*> m_particleSystems;
    static inline std::list<ParticleSystem*> m_projectedLightmapParticleSystems;

    ParticleSystemTemplate* mTemplate;  // not counted
    LocalBoundingBox mBoundingBox{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)};
    float mRadius = 0.0f;
    Mat4 mAbsoluteTransformation = Mat4::getIdentity();
    std::list<Particle*> mParticles;  // owned
    Vec3 mEmitterPosition{0.0f, 0.0f, 0.0f};
    float mAlphaScale = 1.0f;
    Vec2 mLightmapOffset{0.0f, 0.0f};
    Vec2 mLightmapSize{0.0f, 0.0f};
    rend::ITexture* mLightmap = nullptr;
    rend::ITexturePalette* mLightmapPalette = nullptr;
};

}  // namespace vosk::zarn::geom
