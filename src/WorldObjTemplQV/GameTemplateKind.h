#pragma once
// What every game template kind shares: its factory, its class id, and its answer to
// queryImplementation, which is the template itself for its own class id and otherwise the answer of
// the kind it is built on.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

template <class Self, class Base, uint32_t ClassId>
class GameTemplateKind : public Base {
public:
    static constexpr uint32_t kClassId = ClassId;

    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Self>(iid, outer); }
    uint32_t getClassID() const override { return ClassId; }
    void* queryImplementation(uint32_t classId) override {
        return classId == ClassId ? static_cast<Self*>(this) : Base::queryImplementation(classId);
    }
};

}  // namespace vosk::zarn::world
