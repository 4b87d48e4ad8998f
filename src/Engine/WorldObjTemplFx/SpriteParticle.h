#pragma once
// Sprite particle systems: a template that owns a particle system template holding the particles'
// look and motion (their times to live, sizes, curves over their lives, colours, texture and blend
// factors), and world objects each holding one particle system of that template. The server makes
// no particles, so its systems stay empty: an object on the update list leaves the grid and the list
// at its first update, and one its owner let go removes itself at the next.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Rend/States.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/GeomBase/Distributions.h"
#include "Engine/WorldObject/Object.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::geom {
class ParticleSystem;
class ParticleSystemTemplate;
}  // namespace vosk::zarn::geom

namespace vosk::zarn::world {

inline constexpr uint32_t CID_SpriteParticleNewTemplate = 38048;

class SpriteParticleNewTemplate final : public ObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    // Count 1, mip maps on, the pre-cache flag, and a new particle system template with its defaults.
    SpriteParticleNewTemplate();
    // Releases the particle system template.
    ~SpriteParticleNewTemplate() override;

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return CID_SpriteParticleNewTemplate; }
    // Itself for its own class id and the base template's, null for any other.
    void* queryImplementation(uint32_t classId) override;
    // A new sprite particle object from the objects' pool; null after "mem err".
    IObject* createObject() const override;
    // The base template's lines, then the settings that differ from their defaults (the rotation at
    // creation and the colour curve always), in one write; a time to live that reading the blend
    // factors back would change is written once more after them. False when the base lines failed
    // or the stream did not take the whole text.
    bool makeScript(io::IStream* stream) override;

    geom::ParticleSystemTemplate* getParticleSystemTemplate() const { return mParticleSystemTemplate; }

    // The settings, all but the mip-map switch kept in the particle system template. The UV
    // rotation, the blend factors and the frame count go through its own setters: the first of the
    // UV rotation and the blend factors builds it, which fixes the time to live's second value.
    void setHasCollisionPhysics(bool on);
    bool getHasCollisionPhysics() const;
    void setHasResponsePhysics(bool on);
    bool getHasResponsePhysics() const;
    void setTimeToLive(const RandomDistribution& value);
    const RandomDistribution& getTimeToLive() const;
    void setSize(const RandomDistribution& value);
    const RandomDistribution& getSize() const;
    void setGravityModifier(const RandomDistribution& value);
    const RandomDistribution& getGravityModifier() const;
    void setDrag(const RandomDistribution& value);
    const RandomDistribution& getDrag() const;
    void setSizeOverTime(const OverTimeDistribution& value);
    const OverTimeDistribution& getSizeOverTime() const;
    void setGravityModifierOverTime(const OverTimeDistribution& value);
    const OverTimeDistribution& getGravityModifierOverTime() const;
    void setDragOverTime(const OverTimeDistribution& value);
    const OverTimeDistribution& getDragOverTime() const;
    void setUseMipMaps(bool on) { mUseMipMaps = on; }
    bool getUseMipMaps() const { return mUseMipMaps; }
    // The server keeps no texture: the name is taken and nothing changes.
    void setTexture(const std::string&) {}
    const std::string& getTexture() const;
    void setTurnsInMovingDirection(bool on);
    bool getTurnsInMovingDirection() const;
    void setUseUVRotation(bool on);
    bool getUseUVRotation() const;
    void setInitRotation(const RandomDistribution& value);
    const RandomDistribution& getInitRotation() const;
    void setSrcBlendMode(rend::BlendMode mode);
    rend::BlendMode getSrcBlendMode() const;
    void setDestBlendMode(rend::BlendMode mode);
    rend::BlendMode getDestBlendMode() const;
    void setXYSizeRatio(const RandomDistribution& value);
    const RandomDistribution& getXYSizeRatio() const;
    void setRotationSpeed(const RandomDistribution& value);
    const RandomDistribution& getRotationSpeed() const;
    void setInitAnimationFrame(const RandomDistribution& value);
    const RandomDistribution& getInitAnimationFrame() const;
    // A negative count is taken as 0.
    void setNumAnimationFrames(int32_t count);
    uint32_t getNumAnimationFrames() const;
    void setAnimationSpeed(const RandomDistribution& value);
    const RandomDistribution& getAnimationSpeed() const;
    void setXYSizeRatioOverTime(const OverTimeDistribution& value);
    const OverTimeDistribution& getXYSizeRatioOverTime() const;
    void setRotationSpeedOverTime(const OverTimeDistribution& value);
    const OverTimeDistribution& getRotationSpeedOverTime() const;
    void setAnimationSpeedOverTime(const OverTimeDistribution& value);
    const OverTimeDistribution& getAnimationSpeedOverTime() const;
    void setColorRGBAOverTime(const OverTimeVec4Distribution& value);
    const OverTimeVec4Distribution& getColorRGBAOverTime() const;
    void setAlphaTestRef(const RandomDistribution& value);
    const RandomDistribution& getAlphaTestRef() const;
    void setAlphaTestRefOverTime(const OverTimeDistribution& value);
    const OverTimeDistribution& getAlphaTestRefOverTime() const;
    void setHasStaticColor(bool on);
    bool getHasStaticColor() const;

private:
    int32_t mRefCount = 1;
    bool mUseMipMaps = true;
    geom::ParticleSystemTemplate* mParticleSystemTemplate;  // owned: one reference
};

// A world object showing one particle system of its template's particle system template. Its
// bounding radius (the inherited mBoundingRadius) starts at 1 and follows the system's radius while
// the system has particles.
class SpriteParticleNew final : public Object {
public:
    // Takes a particle system from the template's particle system template and keeps it as its
    // geometry; the object is dynamic.
    explicit SpriteParticleNew(const SpriteParticleNewTemplate* objectTemplate);

    // A block of the objects' pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // The pool, made once, its blocks sized for one object.
    static void initMemory();
    static void closeMemory();

    // With particles: advances the system, takes its transformation and radius and stays visible in
    // the grid. Without: leaves sight, the grid and the update list, and once let go
    // (removeParticleSystem) releases the system and destroys itself.
    void handleUpdate(float timeStep, unsigned int) override;
    float getBoundingRadius() const override { return mBoundingRadius; }
    // Hands a particle to the system (which on the server keeps none).
    void addParticle(const Vec3& position, const Vec3& velocity, float value);
    // Lets the object go: it removes itself at the first update that finds no particle. Putting it
    // back on the update list is the caller's part.
    void removeParticleSystem() { mRemoveWhenEmpty = true; }

    geom::ParticleSystem* getParticleSystem() const { return mParticleSystem; }

    inline static IMemoryPool* mMemoryPool = nullptr;

protected:
    // Leaves the particle system alone: the geometry slot holds its own reference.
    ~SpriteParticleNew() override = default;

private:
    geom::ParticleSystem* mParticleSystem = nullptr;  // the reference its creation gave
    bool mRemoveWhenEmpty = false;
};

}  // namespace vosk::zarn::world
