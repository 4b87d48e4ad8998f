#pragma once
// Gives the geometry resources of the objects within twice the view distance of the camera a
// priority that grows as they near it: range / distance.
#include "Engine/WorldObject/IObjectPriorityCalculator.h"

namespace vosk::zarn::world {

class ObjectPriorityCalculator final : public IObjectPriorityCalculator, public RefCounted {
public:
    ObjectPriorityCalculator() = default;
    ObjectPriorityCalculator(const ObjectPriorityCalculator&) = delete;
    ObjectPriorityCalculator& operator=(const ObjectPriorityCalculator&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // Reads the global render view; an object at the camera gets the largest float.
    void update() override;

private:
    ~ObjectPriorityCalculator() = default;
};

}  // namespace vosk::zarn::world
