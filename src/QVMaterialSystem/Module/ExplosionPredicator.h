#pragma once
// The object filter of an explosion's line of sight to a soldier: the objects that can shield the
// soldier are those with every required flag that are neither soldiers nor part of the exploding
// object's own hierarchy.
#include <cstdint>

#include "Engine/WorldObject/ICuller.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {

class ExplosionPredicator final : public zarn::world::ObjectPredicator {
public:
    // `excluded` is the exploding object's root; the damage rules require 0x200 (collision).
    ExplosionPredicator(zarn::world::IObject* excluded, uint32_t requiredFlags)
        : mExcluded(excluded), mFlags(requiredFlags) {}

    // False for an object whose root is the excluded object and for soldiers; otherwise true when
    // every required flag is set on the object.
    bool predicate(zarn::world::IObject* object) override;
    uint32_t getFlags() override { return mFlags; }
    bool performCulling(zarn::world::IObject*) override { return true; }

private:
    zarn::world::IObject* mExcluded;
    uint32_t mFlags;
};

}  // namespace vosk::qv
