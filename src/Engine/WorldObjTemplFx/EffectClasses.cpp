// The effect classes' short operations: factories, class ids, objects from their pools, the decal
// emitter and manager, and the module that makes the pools.
#include <cstddef>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplFx/DecalManager.h"
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObjTemplFx/LensFlareTemplate.h"
#include "Engine/WorldObjTemplFx/Light.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"
#include "Engine/WorldObjTemplFx/Particle.h"
#include "Engine/WorldObjTemplFx/SpriteParticle.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

namespace {

// Objects per chunk of the effect pools.
constexpr int kObjectsPerChunk = 4096;

// A pool whose blocks hold one object of `blockSize` bytes; the standard pool itself when no class
// manager makes one (a tool or test without the engine's start-up).
IMemoryPool* makePool(size_t blockSize) {
    // The chunk size is an int product: blocks of 256 bytes give chunks of 256 * 4096 = 1048576
    // bytes. It overflows from 524288 bytes per block on.
    const int size = static_cast<int>(blockSize);
    IMemoryPool* pool = createMemoryPool(size, size * kObjectsPerChunk, false, 0);
    if (pool == nullptr) {
        auto* own = new MemoryPool();
        own->init(size, size * kObjectsPerChunk, false);
        pool = own;
    }
    return pool;
}

// Null is a normal answer here. The operators new that call this are noexcept, so a new expression
// that gets null skips the constructor and yields null itself; without noexcept the constructor
// would run on a null address.
void* allocFrom(IMemoryPool* pool, size_t size) {
    if (pool == nullptr) {
        streamError() << "mem err";
        return nullptr;
    }
    return pool->alloc(size);
}

void freeTo(IMemoryPool* pool, void* block) {
    // Tested before the pool, so that freeing null prints no message.
    if (block == nullptr) return;
    // Once the pool is released its blocks can't be given back: the call reports and leaves the
    // block alone.
    if (pool == nullptr) {
        streamError() << "mem err";
        return;
    }
    pool->free(block);
}

// Takes the pointer by reference so that the class's own pool pointer becomes null. Later
// allocations then report "mem err", and the next initMemory makes a new pool.
void releasePool(IMemoryPool*& pool) {
    if (pool != nullptr) pool->release();
    pool = nullptr;
}

}  // namespace

// ---- Effect bundles ---------------------------------------------------------------------------

// The object manager's frustum query reads the distance through this.
[[maybe_unused]] const bool sLodDistanceReader = (
    effectBundleLodDistance =
        [](void* implementation) { return static_cast<EffectBundleTemplate*>(implementation)->getLodDistance(); },
    true);

// getClassList hands out this function's address, so its signature must stay that of the other
// factories in the list.
IBase* EffectBundleTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<EffectBundleTemplate>(iid, outer);
}

EffectBundleTemplate::~EffectBundleTemplate() { mWorkOnMaterials.clear(); }

// The result is a void pointer, so the caller must cast it back to exactly the class it asked for.
// The distance reader above and EffectBundle both count on getting an EffectBundleTemplate for
// this id.
void* EffectBundleTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_EffectBundleTemplate ? this : BundleTemplate::queryImplementation(classId);
}

// The new expression uses the class's own operator new, so initMemory must have run before the
// first bundle is made.
IObject* EffectBundleTemplate::createObject() const { return new EffectBundle(this); }

// The blocks are sized for EffectBundle itself; a derived class with more members would ask for
// more than one block holds.
void* EffectBundle::operator new(size_t size) noexcept { return allocFrom(mMemoryPool, size); }
void EffectBundle::operator delete(void* block) { freeTo(mMemoryPool, block); }

// A second call keeps the pool: bundles still alive hold blocks of it.
void EffectBundle::initMemory() {
    if (mMemoryPool == nullptr) mMemoryPool = makePool(sizeof(EffectBundle));
}
// To be called after the last bundle is gone, since a bundle deleted later finds no pool to return
// its block to.
void EffectBundle::closeMemory() { releasePool(mMemoryPool); }

// ---- Emitters ---------------------------------------------------------------------------------

IBase* EmitterTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<EmitterTemplate>(iid, outer); }

// Same pattern as for effect bundles; EffectBundle::init relies on it to read a member emitter's
// distance and start setting.
void* EmitterTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_EmitterTemplate ? this : SimpleObjectTemplate::queryImplementation(classId);
}

IObject* EmitterTemplate::createObject() const { return new Emitter(this); }

void* Emitter::operator new(size_t size) noexcept { return allocFrom(mMemoryPool, size); }
void Emitter::operator delete(void* block) { freeTo(mMemoryPool, block); }

void Emitter::initMemory() {
    // Keeps an existing pool for the same reason as the bundles' pool.
    if (mMemoryPool == nullptr) mMemoryPool = makePool(sizeof(Emitter));
}
void Emitter::closeMemory() { releasePool(mMemoryPool); }

// ---- Lights -------------------------------------------------------------------------------------

IBase* LightTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<LightTemplate>(iid, outer); }

void* LightTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_LightTemplate ? this : SimpleObjectTemplate::queryImplementation(classId);
}

IObject* LightTemplate::createObject() const { return new Light(this); }

// The ambient line is written in any case, also for a default colour, but only after the base
// lines succeeded. An ambient of (0.5, 0.5, 1) gives "ObjectTemplate.setAmbient 0.5/0.5/1".
bool LightTemplate::makeScript(io::IStream* stream) {
    if (!SimpleObjectTemplate::makeScript(stream)) return false;
    std::ostringstream line;
    line << "ObjectTemplate.setAmbient " << double(mAmbient.x) << '/' << double(mAmbient.y) << '/' << double(mAmbient.z)
         << '\n';
    return writeScriptText(stream, line.str());
}

// ---- Mesh particles ----------------------------------------------------------------------------

IBase* ParticleTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<ParticleTemplate>(iid, outer); }

// Yields null, without running the Particle constructor, when the particle pool is missing.
IObject* ParticleTemplate::createObject() const { return new Particle(this); }

// The noexcept matters here as it does for bundles: it is what lets a null block pass through the
// new expression.
void* Particle::operator new(size_t size) noexcept { return allocFrom(mMemoryPool, size); }
void Particle::operator delete(void* block) { freeTo(mMemoryPool, block); }

void Particle::initMemory() {
    if (mMemoryPool == nullptr) mMemoryPool = makePool(sizeof(Particle));
}
void Particle::closeMemory() { releasePool(mMemoryPool); }

// ---- Sprite particles ---------------------------------------------------------------------------

IBase* SpriteParticleNewTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<SpriteParticleNewTemplate>(iid, outer);
}

IObject* SpriteParticleNewTemplate::createObject() const { return new SpriteParticleNew(this); }

void* SpriteParticleNew::operator new(size_t size) noexcept { return allocFrom(mMemoryPool, size); }
void SpriteParticleNew::operator delete(void* block) { freeTo(mMemoryPool, block); }

// The block size comes from the complete class, so members added to SpriteParticleNew enlarge the
// blocks by themselves.
void SpriteParticleNew::initMemory() {
    if (mMemoryPool == nullptr) mMemoryPool = makePool(sizeof(SpriteParticleNew));
}
void SpriteParticleNew::closeMemory() { releasePool(mMemoryPool); }

// ---- Decals -------------------------------------------------------------------------------------

int32_t DecalEmitter::release() {
    // Kept in a local because the object, and mRefCount with it, is gone after "delete this".
    const int32_t count = --mRefCount;
    if (count == 0) {
        mDecals.clear();
        delete this;
    }
    return count;
}

IBase* DecalEmitter::queryInterface(uint32_t iid) const {
    auto* self = const_cast<DecalEmitter*>(this);
    // The three ids share one answer, reached through the IObjectComponent base. No reference is
    // added, so the caller must call addRef to keep the emitter.
    if (iid == IID_IBase || iid == IID_IDecalEmitter || iid == IID_IObjectComponent)
        return static_cast<IObjectComponent*>(self);
    return nullptr;
}

IBase* DecalManager::queryInterface(uint32_t iid) const {
    // Adds no reference either; an id not listed here gives null.
    if (iid == IID_IBase || iid == IID_IDecalManager) return static_cast<IBase*>(const_cast<DecalManager*>(this));
    return nullptr;
}

DecalManager::DecalManager() {
    if (decalManager != nullptr)
        Debug::constdebug(DTAssert, "Engine/WorldObjTemplFx/Decal", __LINE__, "decalManager == __null")
            << "Duplicate decal manager detected!";
    decalManager = this;
}

DecalManager::~DecalManager() {
    // Cleared first, so that nothing run by the releases below finds a manager that is being taken
    // down.
    decalManager = nullptr;
    // Gives back the one reference per emitter that createEmitter left with the list. An emitter
    // that someone else also holds lives on until that holder releases it.
    for (DecalEmitter* emitter : mEmitters) emitter->release();
    mEmitters.clear();
}

IBase* DecalManager::createEmitter() {
    auto* emitter = new DecalEmitter(this);
    // The order counts on an emitter starting with one reference: addRef makes 2, the list takes
    // one, and release brings it back to 1. Releasing before addRef would delete the emitter.
    emitter->addRef();
    mEmitters.push_back(emitter);
    emitter->release();
    // The caller gets a pointer without a reference of its own; the list's reference keeps the
    // emitter alive as long as the manager.
    return emitter;
}

namespace {

// Computes a + sb * b + sc * c; with factors of 1 and -1 this steps from a decal's centre to its
// corners.
Vec3 plus(const Vec3& a, const Vec3& b, float sb, const Vec3& c, float sc) {
    return Vec3(a.x + sb * b.x + sc * c.x, a.y + sb * b.y + sc * c.y, a.z + sb * b.z + sc * c.z);
}

// The components joined by "/".
std::string decalAxisText(const Vec3& v) {
    std::ostringstream text;
    text << v.x << '/' << v.y << '/' << v.z;
    return text.str();
}

}  // namespace

void DecalEmitter::addDecal(const Vec3& position, const Vec3& normal, int32_t tag) {
    // The list stops growing at MaxDecals; from then on the front entry is written over, so every
    // field must be set again below.
    Decal& decal = mDecals.size() < MaxDecals ? mDecals.emplace_back() : mDecals.front();
    const Vec3& p = position;
    const Vec3& n = normal;
    // Neither normalised: right = (0, 1, 0) x n, top = n x right.
    // (Adding 0 makes a zero component +0, so that the debug line shows no "-0".)
    const Vec3 right(n.z + 0.0f, 0.0f, 0.0f - n.x);
    // A normal of (0, 0, 1) gives right (1, 0, 0) and top (0, 1, 0). The normal's length changes
    // the size: (0, 0, 2) gives right (2, 0, 0) and top (0, 4, 0).
    const Vec3 top(n.y * right.z - n.z * right.y + 0.0f, n.z * right.x - n.x * right.z + 0.0f,
                   n.x * right.y - n.y * right.x + 0.0f);
    // The signs t and r go round the edge of the square, so neighbouring entries are neighbouring
    // corners.
    const struct { float t, r, u, v; } corners[4] = {{1, 1, 0, 0}, {1, -1, 0, 1}, {-1, -1, 1, 0}, {-1, 1, 1, 1}};
    for (int k = 0; k < 4; ++k) {
        // At (5, 3, 0) with normal (0, 0, 1), corner 0 lies at (6, 4, 0) and corner 2 at (4, 2,
        // 0): a square of side 2 around the position.
        decal.corners[k].position = plus(p, top, corners[k].t, right, corners[k].r);
        decal.corners[k].colour = 0xFFFFFFFFu;
        decal.corners[k].u = corners[k].u;
        decal.corners[k].v = corners[k].v;
    }
    decal.tag = tag;
    streamDebug() << "position: " << decalAxisText(p) << " top: " << decalAxisText(top)
                  << " right: " << decalAxisText(right) << '\n';
    // Set for a reused entry too, so its age counts from the new decal.
    decal.time = float(io::System::getExactTime());
}

// ---- Module ---------------------------------------------------------------------------------------

void ObjTemplFxModule::getClassList(std::vector<ClassRegInfo>& classes) {
    // Entries are appended and the vector is not cleared, so the caller may collect several
    // modules in one list.
    classes.push_back(
        {CID_EffectBundleTemplate, "vosk.zarn.world.ObjectTemplate.EffectBundle", &EffectBundleTemplate::create});
    classes.push_back({CID_EmitterTemplate, "vosk.zarn.world.ObjectTemplate.Emitter", &EmitterTemplate::create});
    classes.push_back({CID_LightTemplate, "vosk.zarn.world.ObjectTemplate.Light", &LightTemplate::create});
    classes.push_back({CID_ParticleTemplate, "vosk.zarn.world.ObjectTemplate.Particle", &ParticleTemplate::create});
    classes.push_back({CID_SpriteParticleNewTemplate, "vosk.zarn.world.ObjectTemplate.SpriteParticleNew",
                       &SpriteParticleNewTemplate::create});
    classes.push_back({CID_LensFlareTemplate, "vosk.zarn.world.ObjectTemplate.LensFlare", &LensFlareTemplate::create});
    // The one class here that is no object template, which is why registerEffectTemplateClasses
    // has no line for it.
    classes.push_back({CID_DecalManager, "vosk.zarn.world.DecalManager", &DecalManager::create});
}

// The pools outlive a close: a restart runs init again, which keeps them, and objects still alive
// hold blocks of them. The commands are registered once a process: the registry keeps what it was
// given, and a second registration would file each command twice.
bool ObjTemplFxModule::init() {
    // The pools come before the template classes are registered: a template asked for an object
    // without its pool would return null.
    Particle::initMemory();
    Emitter::initMemory();
    EffectBundle::initMemory();
    SpriteParticleNew::initMemory();
    static const bool registered = mainConsoleObjects.registerConsoleObjects(effectCommands());
    (void)registered;
    // A missing manager is no failure: init still returns true, and registerEffectTemplateClasses
    // can be called separately with a manager.
    if (objectTemplateManager != nullptr) registerEffectTemplateClasses(*objectTemplateManager);
    return true;
}

bool ObjTemplFxModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(effectCommands());
    return true;
}

void registerEffectTemplateClasses(IObjectTemplateManager& manager) {
    manager.registerTemplateClass(CID_EffectBundleTemplate, "EffectBundle");
    manager.registerTemplateClass(CID_EmitterTemplate, "Emitter");
    manager.registerTemplateClass(CID_LensFlareTemplate, "LensFlare");
    manager.registerTemplateClass(CID_LightTemplate, "Light");
    manager.registerTemplateClass(CID_ParticleTemplate, "Particle");
    // The name differs from the "SpriteParticleNew" of the class list; the class id is what ties
    // the two registrations together.
    manager.registerTemplateClass(CID_SpriteParticleNewTemplate, "SpriteParticle");
}

}  // namespace vosk::zarn::world
