#pragma once
// The camera of the renderer interface: transformation, projection settings and the frustum
// derived from them. On the server render views are the eyes of players and bots.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {

inline constexpr uint32_t IID_IRenderView = 500030;

enum ProjectionType : int;

class IRenderView : public IBase {
public:
    virtual void setViewPort(const Vec4& viewPort) = 0;
    virtual const Vec4& getViewPort() = 0;
    virtual void setFieldOfView(float fieldOfView) = 0;
    virtual float getFieldOfView() = 0;
    virtual float getStartFieldOfView() = 0;
    virtual float getFieldOfViewModifier() = 0;
    virtual float getInverseFieldOfViewModifier() = 0;
    virtual void setNearPlane(float distance) = 0;
    virtual float getNearPlane() = 0;
    virtual void setViewDistance(float distance) = 0;
    virtual float getViewDistance() = 0;
    virtual void setAspect(float aspect) = 0;
    virtual float getAspect() = 0;
    virtual void setProjectionType(ProjectionType type) = 0;
    virtual ProjectionType getProjectionType() = 0;
    virtual void setOrthoWidth(float width) = 0;
    virtual float getOrthoWidth() = 0;
    virtual void setOrthoHeight(float height) = 0;
    virtual float getOrthoHeight() = 0;
    virtual void setTransformation(const Mat4& transformation) = 0;
    virtual const Mat4& getTransformation() = 0;
    virtual const Mat4& getViewMatrix() = 0;
    virtual const Mat4& getProjectionMatrix() = 0;
    virtual const Mat4& getProjectionMatrixTranspose() = 0;
    virtual const Frustum& getFrustum() = 0;
    virtual IRenderView* clone() = 0;

protected:
    ~IRenderView() = default;
};

// The main view; null until the renderer side makes it.
inline IRenderView* renderView = nullptr;

}  // namespace vosk::zarn::rend
