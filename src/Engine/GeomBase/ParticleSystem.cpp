/*
 * Creates, lists and destroys particle systems, and changes the template settings that need more
 * than an assignment. createGeometry builds the template when needed, constructs a system and
 * lists it, while the constructor enters the system into the class-wide lists. Deleting a system
 * undoes all of this from its destructor, so the template must still exist then unless the system
 * was detached. Systems and particles take their storage from shared instance pools, created at
 * the first allocation.
 */
#include "Engine/GeomBase/ParticleSystem.h"

#include <algorithm>

#include "Engine/GeomBase/StandardMeshBase.h"

namespace vosk::zarn::geom {

// ---- Template -------------------------------------------------------------------------------------

IBase* ParticleSystemTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<ParticleSystemTemplate>(iid, outer);
}

ParticleSystemTemplate::~ParticleSystemTemplate() {
    // Each system erases itself from the list as it goes.
    while (!mInstances.empty()) {
        // The front is read afresh each round because the delete shortens the vector through
        // removeInstance. That relies on the system still pointing at this template.
        ParticleSystem* system = mInstances.front();
        delete system;
    }
    unbuild();
}

IBase* ParticleSystemTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IPersist || iid == IID_IGeometryTemplate)
        return static_cast<IGeometryTemplate*>(const_cast<ParticleSystemTemplate*>(this));
    return nullptr;
}

bool ParticleSystemTemplate::build() {
    if (!mBuilt) {
        // A first parameter of 10 and a second of 0 leave here as 10 and 10. After an unbuild the
        // next build copies again, over a second parameter set in between.
        mTimeToLive.setSecond(mTimeToLive.getFirst());
        mTimeToLive.setFlag(false);
        mBuilt = true;
    }
    return true;
}

IGeometry* ParticleSystemTemplate::createGeometry() {
    if (!mBuilt && !build()) return nullptr;
    auto* system = new ParticleSystem(*this);
    mInstances.push_back(system);
    return system;
}

void ParticleSystemTemplate::removeInstance(ParticleSystem* system) {
    auto it = std::find(mInstances.begin(), mInstances.end(), system);
    if (it != mInstances.end()) mInstances.erase(it);
}

void ParticleSystemTemplate::remove(ParticleSystem* system) {
    removeInstance(system);
    // Unlike the system's destructor, which stops at removeInstance, this path can unbuild. The
    // system itself is not deleted.
    if (mInstances.empty()) unbuild();
}

void ParticleSystemTemplate::setNumAnimationFrames(int32_t count) {
    mNumAnimationFrames = count;
    if (count != 0) mAnimationFlags[0] = mAnimationFlags[1] = true;
}

void ParticleSystemTemplate::setSrcBlendMode(rend::BlendMode mode) {
    // On an unbuilt template this affects the time to live: one set before this call has its
    // second parameter overwritten here, one set afterwards keeps it until the next build.
    buildIfNeeded();
    mSrcBlend = mode;
}

void ParticleSystemTemplate::setDestBlendMode(rend::BlendMode mode) {
    buildIfNeeded();
    mDestBlend = mode;
}

void ParticleSystemTemplate::setUseUVRotation(bool on) {
    buildIfNeeded();
    mUseUVRotation = on;
    mUVMode = on ? 4 : 1;
}

void ParticleSystemTemplate::setUsePointSprites(bool on) {
    mUsePointSprites = on;
    if (on) {
        mSpriteMode = 8;
        mPointSpriteSettings = &mPointSprite;
    } else {
        // Recomputes the UV mode from the remembered flag, and builds an unbuilt template on the
        // way; the branch above does not build.
        setUseUVRotation(mUseUVRotation);
        mPointSpriteSettings = nullptr;
    }
}

void ParticleSystemTemplate::setUseProjectedLightmaps(bool on) {
    for (ParticleSystem* system : mInstances) {
        if (on)
            ParticleSystem::addToProjectedLightmapList(system);
        else
            ParticleSystem::removeFromProjectedLightmapList(system);
    }
    mUseProjectedLightmaps = on;
}

// ---- Particle systems -----------------------------------------------------------------------------

ParticleSystem::ParticleSystem(ParticleSystemTemplate& owner) : mTemplate(&owner) {
    addToList(this);
    if (owner.getUseProjectedLightmaps()) addToProjectedLightmapList(this);
}

ParticleSystem::~ParticleSystem() {
    clear();
    if (mTemplate != nullptr) mTemplate->removeInstance(this);
    removeFromList(this);
    removeFromProjectedLightmapList(this);
}

IBase* ParticleSystem::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IGeometry || iid == IID_IRenderable)
        return static_cast<IGeometry*>(const_cast<ParticleSystem*>(this));
    return nullptr;
}

void ParticleSystem::clear() {
    for (Particle* particle : mParticles) delete particle;
    // The pointers dangle once the loop ends, so the list is emptied at once.
    mParticles.clear();
}

void ParticleSystem::initMemory() {
    if (mMemoryPool == nullptr) mMemoryPool = createInstancePool(sizeof(Particle), kParticlesPerChunk);
}
void ParticleSystem::closeMemory() { closeInstancePool(mMemoryPool); }
void ParticleSystem::initParticleSystemMemory() {
    if (m_particleSystemMemoryPool == nullptr)
        m_particleSystemMemoryPool = createInstancePool(sizeof(ParticleSystem), kParticleSystemsPerChunk);
}
void ParticleSystem::closeParticleSystemMemory() { closeInstancePool(m_particleSystemMemoryPool); }

void* ParticleSystem::operator new(size_t size) {
    initParticleSystemMemory();
    void* block = allocInstance(m_particleSystemMemoryPool, size);
    // A throwing operator new must not return null, or the constructor would run on a null
    // address.
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void ParticleSystem::operator delete(void* block) {
    if (block != nullptr) freeInstance(m_particleSystemMemoryPool, block);
}

void* ParticleSystem::Particle::operator new(size_t size) {
    initMemory();
    void* block = allocInstance(mMemoryPool, size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void ParticleSystem::Particle::operator delete(void* block) {
    if (block != nullptr) freeInstance(mMemoryPool, block);
}

}  // namespace vosk::zarn::geom
