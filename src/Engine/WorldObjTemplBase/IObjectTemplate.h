#pragma once
// Object templates: what the network manager and the object manager need of them so far.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_RotationalBundleTemplate = 38013;

class IObjectTemplate : public vosk::zarn::IBase {
public:
    virtual int getId() const = 0;
    virtual uint32_t getClassID() const = 0;
    virtual const std::string& getName() const = 0;
    // The template flags (2 createNotInGrid, 4 createInvisible, 8 createVisibleInEditor, 32 used).
    virtual uint32_t getFlags() { return 0; }
    virtual void updateFlags(uint32_t /*set*/, uint32_t /*clear*/) {}
    // The implementation object of the given template class, or null.
    virtual void* queryImplementation(uint32_t classId) = 0;
    // The factor on an object's bounding radius in the size culling of frustum queries.
    virtual float getCullRadiusScale() const { return 1.0f; }

protected:
    ~IObjectTemplate() = default;
};

// The settings of a rotational bundle that decide whether two bundles behave alike.
class RotationalBundleTemplate {
public:
    int getInputToYaw() const { return mInputToYaw; }
    int getInputToPitch() const { return mInputToPitch; }
    int getInputToRoll() const { return mInputToRoll; }
    bool getAutomaticReset() const { return mAutomaticReset; }
    const Vec3& getMinRotation() const { return mMinRotation; }
    const Vec3& getMaxRotation() const { return mMaxRotation; }
    const Vec3& getMaxSpeed() const { return mMaxSpeed; }
    const Vec3& getAcceleration() const { return mAcceleration; }

    int mInputToYaw = 0, mInputToPitch = 0, mInputToRoll = 0;
    bool mAutomaticReset = false;
    Vec3 mMinRotation, mMaxRotation, mMaxSpeed, mAcceleration;
};

}  // namespace vosk::zarn::world
