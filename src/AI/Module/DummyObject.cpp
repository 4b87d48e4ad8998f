/*
 * Implements a reference-counted world object and the template that creates it, both built on the
 * simple object classes. The template's factory makes templates, and createObject makes objects
 * constructed from that template, which delete themselves when their last reference is released.
 */
#include "AI/Module/DummyObject.h"

#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::qv::ai {

static const zarn::world::WorldObjectBlockReservation sDummyObjectBlock(sizeof(DummyObject));

zarn::IBase* DummyObjectTemplate::create(uint32_t iid, zarn::IBase* outer) {
    return zarn::createInstanceOf<DummyObjectTemplate>(iid, outer);
}

int32_t DummyObjectTemplate::addRef() { return SimpleObjectTemplate::addRef(); }

int32_t DummyObjectTemplate::release() { return SimpleObjectTemplate::release(); }

zarn::IBase* DummyObjectTemplate::queryInterface(uint32_t iid) const { return queryTemplateInterface(iid); }

void* DummyObjectTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_DummyObjectTemplate ? this : nullptr;
}

zarn::world::IObject* DummyObjectTemplate::createObject() const {
    // The simple object's operator new takes a block of the object pool, or gives null.
    return new DummyObject(this);
}

DummyObject::DummyObject(const DummyObjectTemplate* objectTemplate) : SimpleObject(objectTemplate) {}

int32_t DummyObject::addRef() { return SimpleObject::addRef(); }

int32_t DummyObject::release() {
    // The count is kept in a local because mRefCount may not be read once the object is deleted.
    const int32_t count = --mRefCount;
    if (count == 0) delete this;  // the block goes back to the object pool
    return count;
}

zarn::IBase* DummyObject::queryInterface(uint32_t iid) const {
    auto* self = const_cast<DummyObject*>(this);
    // Both ids give the same IObject pointer, and no reference is added here.
    if (iid == zarn::IID_IBase || iid == zarn::world::IID_IObject) return static_cast<zarn::world::IObject*>(self);
    return nullptr;
}

}  // namespace vosk::qv::ai
