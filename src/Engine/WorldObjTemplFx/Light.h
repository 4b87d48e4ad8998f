#pragma once
// Lights and their templates: simple objects that light their surroundings on clients. The server
// keeps nothing of the light; a light takes its block from the world object pool.
#include <cstdint>

#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_LightTemplate = 38010;

class LightTemplate : public SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_LightTemplate; }
    // Its own class id, then the simple object template's and the base template's.
    void* queryImplementation(uint32_t classId) override;
    // A new light from the world object pool; null after "mem err" when that pool does not exist.
    IObject* createObject() const override;
};

class Light : public SimpleObject {
public:
    explicit Light(const LightTemplate* objectTemplate) : SimpleObject(objectTemplate) {}

protected:
    ~Light() override = default;
};

}  // namespace vosk::zarn::world
