#pragma once
// Mesh particles: a template holding the geometry a particle shows and its life, size, gravity and
// drag (random values drawn per particle, with curves over its life), and the particles, short-lived
// player objects taken from a pool of their own. A particle is moved by a point physics node whose
// gravity and drag follow their curves, scales and fades its geometry, and destroys itself when its
// life is over. On the server nothing is drawn; everything else runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/GeomBase/Distributions.h"
#include "Engine/WorldObject/Object.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::geom {
class IGeometryTemplate;
class IScaleable;
}  // namespace vosk::zarn::geom

namespace vosk::zarn::world {

inline constexpr uint32_t CID_ParticleTemplate = 38011;

class ParticleTemplate final : public ObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    // Count 1 and the pre-cache flag; no geometry, no size modifier, a life of 10 s, size and gravity
    // 1, drag 0, every curve flat at 1.
    ParticleTemplate();
    // Lets go of the geometry template found for the particles.
    ~ParticleTemplate() override;

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return CID_ParticleTemplate; }
    // Itself for its own class id and the base template's, null for any other.
    void* queryImplementation(uint32_t classId) override;
    // A new particle from the particles' pool; null after "mem err".
    IObject* createObject() const override;
    // The base template's lines, then the particle's settings that differ from their defaults (a
    // distribution judged by its kind and first value only, a curve written when it has a marked
    // point), in one write. False when the base lines failed or the stream did not take the text.
    bool makeScript(io::IStream* stream) override;

    // The geometry template the particles instantiate: looked up by the geometry name when the first
    // particle is made and kept from then on, whatever the name becomes. Null while no lookup has
    // found one; each particle made meanwhile tries again. The template keeps a reference to it.
    geom::IGeometryTemplate* findGeometryTemplate() const;
    geom::IGeometryTemplate* getGeometryTemplate() const { return mGeometryTemplate; }

    // "MRMMesh:" and the mesh's name become the geometry name, the form from which the geometry
    // template manager makes a mesh template on first use.
    void setMesh(const std::string& name) { mGeometryName = "MRMMesh:" + name; }
    const std::string& getMesh() const { return mGeometryName; }
    void setGeometry(const std::string& name) {
        if (&name != &mGeometryName) mGeometryName = name;
    }
    const std::string& getGeometry() const { return mGeometryName; }
    void setHasCollisionPhysics(bool on) { mHasCollisionPhysics = on; }
    bool getHasCollisionPhysics() const { return mHasCollisionPhysics; }
    // Particles always take response physics: the setting is taken and changes nothing.
    void setHasResponsePhysics(bool) {}
    bool getHasResponsePhysics() const { return true; }

    void setTimeToLive(const RandomDistribution& value) { mTimeToLive = value; }
    const RandomDistribution& getTimeToLive() const { return mTimeToLive; }
    void setSize(const RandomDistribution& value) { mSize = value; }
    const RandomDistribution& getSize() const { return mSize; }
    void setGravityModifier(const RandomDistribution& value) { mGravityModifier = value; }
    const RandomDistribution& getGravityModifier() const { return mGravityModifier; }
    void setDrag(const RandomDistribution& value) { mDrag = value; }
    const RandomDistribution& getDrag() const { return mDrag; }

    void setSizeOverTime(const OverTimeDistribution& value) { mSizeOverTime = value; }
    const OverTimeDistribution& getSizeOverTime() const { return mSizeOverTime; }
    void setGravityModifierOverTime(const OverTimeDistribution& value) { mGravityModifierOverTime = value; }
    const OverTimeDistribution& getGravityModifierOverTime() const { return mGravityModifierOverTime; }
    void setDragOverTime(const OverTimeDistribution& value) { mDragOverTime = value; }
    const OverTimeDistribution& getDragOverTime() const { return mDragOverTime; }
    void setAlphaOverTime(const OverTimeDistribution& value) { mAlphaOverTime = value; }
    const OverTimeDistribution& getAlphaOverTime() const { return mAlphaOverTime; }

    // The per-axis factors of a particle's size; all three 0 leaves a particle's scale alone.
    void setSizeModifierX(float x) { mSizeModifier.x = x; }
    void setSizeModifierY(float y) { mSizeModifier.y = y; }
    void setSizeModifierZ(float z) { mSizeModifier.z = z; }
    void setSizeModifier(const Vec3& modifier) { mSizeModifier = modifier; }
    float getSizeModifierX() const { return mSizeModifier.x; }
    float getSizeModifierY() const { return mSizeModifier.y; }
    float getSizeModifierZ() const { return mSizeModifier.z; }
    const Vec3& getSizeModifier() const { return mSizeModifier; }

    // The point editors: a point (0 to 100, others ignored) is set and marked, the size curve's with
    // the absolute value; a range of points (0 <= from <= to <= 100) goes back to the curve's start
    // value, unmarked.
    void setSizeOverTime(int point, float value) { mSizeOverTime.setValue(point, value); }
    void setGravityModifierOverTime(int point, float value) { mGravityModifierOverTime.setPoint(point, value); }
    void setDragOverTime(int point, float value) { mDragOverTime.setPoint(point, value); }
    void clearSizeOverTime(int from, int to) { mSizeOverTime.clearRange(from, to); }
    void clearGravityModifierOverTime(int from, int to) { mGravityModifierOverTime.clearRange(from, to); }
    void clearDragOverTime(int from, int to) { mDragOverTime.clearRange(from, to); }

    // The setters by parts. Life and size: the parameters clipped as the emitter's (clipParams),
    // the random sign off whatever `randomSign` says. Gravity and drag: stored as given.
    void setTimeToLive(ContRandDist kind, float first, float second, bool randomSign);
    void setSize(ContRandDist kind, float first, float second, bool randomSign);
    void setGravityModifier(ContRandDist kind, float first, float second, bool randomSign) {
        mGravityModifier = {kind, first, second, randomSign};
    }
    void setDrag(ContRandDist kind, float first, float second, bool randomSign) {
        mDrag = {kind, first, second, randomSign};
    }

private:
    int32_t mRefCount = 1;
    std::string mGeometryName;
    mutable geom::IGeometryTemplate* mGeometryTemplate = nullptr;  // one reference, once found
    bool mHasCollisionPhysics = false;
    Vec3 mSizeModifier{0.0f, 0.0f, 0.0f};
    RandomDistribution mTimeToLive{CRD_NONE, 10.0f, 0.0f, false};
    RandomDistribution mSize{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mGravityModifier{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mDrag{CRD_NONE, 0.0f, 0.0f, false};
    OverTimeDistribution mAlphaOverTime{1.0f};
    OverTimeDistribution mSizeOverTime{1.0f};
    OverTimeDistribution mGravityModifierOverTime{1.0f};
    OverTimeDistribution mDragOverTime{1.0f};
};

// A mesh particle: a player object (class id that of the player object) on the update list, with a
// point physics node and, when its template's geometry exists, an instance of it.
class Particle final : public PlayerObject {
public:
    // Draws its life, size, gravity and drag from the template (in that order, from the global
    // generator), joins the update list as a dynamic object without collision, makes and registers
    // its physics node and takes the template's geometry.
    explicit Particle(const ParticleTemplate* objectTemplate);

    // A block of the particles' pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // The pool, made once, its blocks sized for one particle, 4096 to a chunk.
    static void initMemory();
    static void closeMemory();
    // The particles alive.
    static int32_t getNoParticlesDebug() { return mNoParticlesDebug; }

    // One step of `dt` seconds: the node gets the gravity and drag of the particle's age, the
    // geometry its scale and alpha (unless the object has simple physics), then the particle ages
    // and is destroyed once its life is over. Curves are read at the age before the step; the
    // percent of the life is taken within 0 to 100 (a life of 0 or less reads the start).
    void handleUpdate(float dt, unsigned int) override;

    float getAge() const { return mAge; }
    float getTimeToLive() const { return mTimeToLive; }
    float getSize() const { return mSize; }
    float getGravityModifier() const { return mGravityModifier; }
    float getDrag() const { return mDrag; }

    inline static IMemoryPool* mMemoryPool = nullptr;
    inline static int32_t mNoParticlesDebug = 0;

protected:
    // Unregisters the physics node (when there is a node manager), detaches and releases it.
    ~Particle() override;

private:
    const ParticleTemplate* particleTemplate() const;
    void makeGeometry(const ParticleTemplate& t);

    geom::IScaleable* mScaleable = nullptr;  // the geometry's, once found; not owned
    float mAge = 0.0f;
    float mTimeToLive = 0.0f;
    float mSize = 0.0f;
    float mGravityModifier = 0.0f;
    float mDrag = 0.0f;
};

// The byte a curve's alpha value gives: value x 255 truncated toward zero, of which the low 8 bits
// (as two's complement for a negative product); 0 for a value that is not finite.
uint8_t particleAlphaByte(double value);

}  // namespace vosk::zarn::world
