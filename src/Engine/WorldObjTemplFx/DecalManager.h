#pragma once
// The decal manager and its decal emitters: an object whose template asks for one gets an emitter,
// which keeps the decals (marks such as bullet holes) left on the object. The server keeps no
// manager, so its objects get none.
#include <cstdint>
#include <list>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IDecalEmitter = 50500;
inline constexpr uint32_t IID_IDecalManager = 50501;
inline constexpr uint32_t CID_DecalManager = 50503;

class IDecalManager {
public:
    // A new emitter, answering IID_IDecalEmitter, with one reference for the caller.
    virtual IBase* createEmitter() = 0;

protected:
    ~IDecalManager() = default;
};

// The one decal manager; null where none runs.
inline IDecalManager* decalManager = nullptr;

// An object's decals; it answers IID_IBase and IID_IDecalEmitter with itself and IID_IObjectComponent
// with its component face, through which it learns its object.
class DecalEmitter final : public IObjectComponent {
public:
    int32_t addRef() override { return ++mRefCount; }
    // At 0 the decals go and the emitter is deleted.
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;
    void setObject(IObject* object) override { mObject = object; }
    IObject* getObject() const override { return mObject; }

    // Where the decals lie, in the object's frame.
    std::list<Pos3>& getDecals() { return mDecals; }

private:
    ~DecalEmitter() = default;

    int32_t mRefCount = 1;
    IObject* mObject = nullptr;
    std::list<Pos3> mDecals;
};

class DecalManager final : public IBase, public IDecalManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    // The factory rule: null for an outer object or an interface the manager lacks.
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<DecalManager>(iid, outer); }
    // IID_IBase and IID_IDecalManager.
    IBase* queryInterface(uint32_t iid) const override;
    IBase* createEmitter() override;
};

}  // namespace vosk::zarn::world
