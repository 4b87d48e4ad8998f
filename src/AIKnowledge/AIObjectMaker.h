#pragma once
// What the world objects ask of the AI's templates: the template an object's AI component or AI
// weapon (AIKnowledge/IWeapon.h) comes from, and a kit's AI template that the first soldier taking
// a kit of its type fills. Header-only, so that the lower libraries call them
// without needing a symbol of the AI.
#include <cstdint>

#include "AIKnowledge/IAIObject.h"
#include "AIKnowledge/IWeapon.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class AIObjectMaker {
public:
    // The AI component of the object, with one reference for the caller, or null.
    virtual IAIObject* createObject(int side, zarn::world::IObject* object) = 0;

protected:
    ~AIObjectMaker() = default;
};

class AIWeaponMaker {
public:
    // The AI weapon component of the object, with one reference for the caller, or null.
    virtual IWeapon* createWeapon(bool forObject, zarn::world::IObject* object) = 0;

protected:
    ~AIWeaponMaker() = default;
};

// A kit kind's AI template: filled once, from the AI object of a soldier that takes a kit of it.
class AIKitFiller {
public:
    virtual void initFromObject(IAIObject* object) = 0;
    virtual bool isFilled() const = 0;

protected:
    ~AIKitFiller() = default;
};

}  // namespace vosk::qv::ai
