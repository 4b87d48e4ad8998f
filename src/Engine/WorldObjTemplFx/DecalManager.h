#pragma once
// The decal manager and its decal emitters: an object whose template asks for one gets an emitter,
// which keeps up to 128 decals (marks such as bullet holes) left on the object. Nothing on the
// server makes a manager, so its objects get none.
#include <cstdint>
#include <list>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/IDecalManager.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

class DecalManager;

// One decal: a quad of four corners laid on a surface, with the caller's tag and its making time.
struct Decal {
    struct Corner {
        Vec3 position{0.0f, 0.0f, 0.0f};
        uint32_t colour = 0xFFFFFFFFu;  // opaque white
        float u = 0.0f;
        float v = 0.0f;
    };
    Corner corners[4];
    int32_t tag = 0;
    float time = 0.0f;
};

// An object's decals; it answers IID_IBase and IID_IDecalEmitter with itself and IID_IObjectComponent
// with its component face, through which it learns its object.
class DecalEmitter final : public IObjectComponent {
public:
    // The most decals an emitter keeps: past it each new decal overwrites the first.
    static constexpr size_t MaxDecals = 128;

    explicit DecalEmitter(DecalManager* manager) : mManager(manager) {}

    int32_t addRef() override { return ++mRefCount; }
    // At 0 the decals go and the emitter is deleted.
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;
    void setObject(IObject* object) override { mObject = object; }
    IObject* getObject() const override { return mObject; }

    // Lays a decal at `position` facing along `normal` (the axes from the normal are not
    // normalised) and prints its position and axes on the debug channel.
    void addDecal(const Vec3& position, const Vec3& normal, int32_t tag);
    const std::list<Decal>& getDecals() const { return mDecals; }
    DecalManager* getManager() const { return mManager; }

private:
    ~DecalEmitter() = default;

    int32_t mRefCount = 1;
    IObject* mObject = nullptr;
    std::list<Decal> mDecals;
    DecalManager* mManager;
};

class DecalManager final : public IBase, public IDecalManager, public RefCounted {
public:
    // Becomes the global manager; a manager already there is reported as a duplicate.
    DecalManager();
    VOSK_IMPLEMENT_REFCOUNT
    // The factory rule: null for an outer object or an interface the manager lacks.
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<DecalManager>(iid, outer); }
    // IID_IBase and IID_IDecalManager.
    IBase* queryInterface(uint32_t iid) const override;
    IBase* createEmitter() override;
    void draw(rend::IRenderView*) override {}

    const std::list<DecalEmitter*>& getEmitters() const { return mEmitters; }

private:
    // Clears the global manager and lets the emitters go.
    ~DecalManager() override;

    std::list<DecalEmitter*> mEmitters;  // one reference each
};

}  // namespace vosk::zarn::world
