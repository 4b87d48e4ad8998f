#pragma once
// A world object class without geometry, physics or behaviour of its own: a simple object with a
// position, a transformation, a name and a place in the object hierarchy that level content can
// create like any other object. Its storage comes from the world's object pool.
#include <cstdint>

#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"

namespace vosk::qv::ai {

inline constexpr uint32_t CID_DummyObjectTemplate = 9990003;

class DummyObjectTemplate final : public zarn::world::SimpleObjectTemplate {
public:
    // The class's factory: null for an outer object (no aggregation) or an unknown interface.
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);

    int32_t addRef() override;
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;
    // Only the dummy class itself: the simple template's class id is not answered.
    void* queryImplementation(uint32_t classId) override;
    // Null, after "mem err" on the error channel, while the world's object pool does not exist.
    zarn::world::IObject* createObject() const override;

private:
    ~DummyObjectTemplate() override = default;
};

class DummyObject final : public zarn::world::SimpleObject {
public:
    explicit DummyObject(const DummyObjectTemplate* objectTemplate);

    int32_t addRef() override;
    // At 0 the object is destroyed and its block goes back to the object pool.
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;

private:
    ~DummyObject() override = default;
};

}  // namespace vosk::qv::ai
