#pragma once
// Lights and their templates: simple objects that light their surroundings on clients with the
// template's ambient colour. The server keeps the colour only; a light takes its block from the
// world object pool.
#include <cstdint>

#include "Engine/Math/Vector.h"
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
    // The simple object's lines, then always "ObjectTemplate.setAmbient r/g/b" in one write; false
    // when the base lines failed or the stream did not take the whole line.
    bool makeScript(io::IStream* stream) override;

    void setAmbient(const Vec3& colour) { mAmbient = colour; }
    const Vec3& getAmbient() const { return mAmbient; }

private:
    Vec3 mAmbient{0.25f, 0.25f, 0.25f};
};

class Light : public SimpleObject {
public:
    explicit Light(const LightTemplate* objectTemplate) : SimpleObject(objectTemplate) {}

    // The template's colour itself: a later setAmbient on the template shows here.
    const Vec3& getAmbient() const { return static_cast<const LightTemplate*>(getTemplate())->getAmbient(); }

protected:
    ~Light() override = default;
};

}  // namespace vosk::zarn::world
