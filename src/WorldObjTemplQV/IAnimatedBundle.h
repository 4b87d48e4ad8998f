#pragma once
// The interface of objects that own a skeleton: animated bundles and the kinds built on them
// (firearms, control points). The five operations below keep this order.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IAnimatedBundle = 50334;

class IAnimatedBundle : public vosk::zarn::IBase {
public:
    // The bone's transform relative to its parent; nothing without a skeleton or for a bone
    // outside it.
    virtual void setRelativeBoneTransform(int bone, const Mat4& transform) = 0;
    // A transform applied after the bone's absolute one until the skeleton drops them all; nothing
    // without a skeleton or for a bone outside it.
    virtual void setPostAbsoluteBoneTransform(int bone, const Mat4& transform) = 0;
    // The state of that name in the active animation state machine; nothing when there is none.
    virtual void setAnimationState(const std::string& name) = 0;
    virtual void setAnimationState(int state) = 0;
    // Another geometry, handed the same skeleton; "" only marks the object disabled.
    virtual void setGeometry(const std::string& name) = 0;

protected:
    ~IAnimatedBundle() = default;
};

}  // namespace vosk::zarn::world
