#pragma once
// Gives the geometry resources of the objects within twice the view distance of the camera a
// priority that grows as they near it: range / distance.
#include "Engine/WorldObject/IObjectPriorityCalculator.h"

namespace vosk::zarn::world {

class ObjectPriorityCalculator final : public IObjectPriorityCalculator {
public:
    ObjectPriorityCalculator() = default;
    ObjectPriorityCalculator(const ObjectPriorityCalculator&) = delete;
    ObjectPriorityCalculator& operator=(const ObjectPriorityCalculator&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    // Reads the global render view; an object at the camera gets the largest float.
    void update() override;

private:
    ~ObjectPriorityCalculator() = default;

    int32_t mRefCount = 1;
};

}  // namespace vosk::zarn::world
