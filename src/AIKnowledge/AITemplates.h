#pragma once
// AI and weapon templates: they make the AI components of world objects.
#include <cstdint>

#include "AIKnowledge/IAIObject.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

inline constexpr uint32_t IID_IWeapon = 9990004;

// The AI weapon component of an object.
class IWeapon : public vosk::zarn::IBase {
public:
    // Completes the component once its object is initialised.
    virtual void init() = 0;

protected:
    ~IWeapon() = default;
};

class AITemplate {
public:
    // The AI component of the object, with one reference for the caller, or null.
    virtual IAIObject* createObject(int kind, vosk::zarn::world::IObject* object) = 0;

protected:
    ~AITemplate() = default;
};

class WeaponTemplate {
public:
    // The AI weapon component of the object, with one reference for the caller, or null.
    virtual IWeapon* createWeapon(bool forObject, vosk::zarn::world::IObject* object) = 0;

protected:
    ~WeaponTemplate() = default;
};

// The AI's record of a kit: filled once from a bot's AI object.
class KitTemplate {
public:
    virtual void initFromObject(IAIObject*) { mFilled = true; }
    bool isFilled() const { return mFilled; }

protected:
    ~KitTemplate() = default;

private:
    bool mFilled = false;
};

}  // namespace vosk::qv::ai
