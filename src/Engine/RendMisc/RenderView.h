#pragma once
// The standard render view: the camera's placement and projection settings. The view matrix,
// projection and frustum that derive from them are kept here and filled by their own operations.
#include "Engine/Core/IBase.h"
#include "Engine/RendMisc/IRenderView.h"

namespace vosk::zarn::rend {

inline constexpr uint32_t CID_RenderView = 184730624;

enum ProjectionType : int { PTPerspective = 0, PTOrthographic = 1 };

class RenderView : public IRenderView, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    RenderView();

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void setViewPort(const Vec4& viewPort) override { mViewPort = viewPort; }
    const Vec4& getViewPort() override { return mViewPort; }
    void setFieldOfView(float fieldOfView) override { mFieldOfView = fieldOfView; }
    float getFieldOfView() override { return mFieldOfView; }
    float getStartFieldOfView() override { return mFieldOfView; }
    float getFieldOfViewModifier() override { return mFieldOfViewModifier; }
    float getInverseFieldOfViewModifier() override { return mInverseFieldOfViewModifier; }
    void setNearPlane(float distance) override { mNearPlane = distance; }
    float getNearPlane() override { return mNearPlane; }
    void setViewDistance(float distance) override { mViewDistance = distance; }
    float getViewDistance() override { return mViewDistance; }
    void setAspect(float aspect) override { mAspect = aspect; }
    float getAspect() override { return mAspect; }
    void setProjectionType(ProjectionType type) override { mProjectionType = type; }
    ProjectionType getProjectionType() override { return mProjectionType; }
    void setOrthoWidth(float width) override { mOrthoWidth = width; }
    float getOrthoWidth() override { return mOrthoWidth; }
    void setOrthoHeight(float height) override { mOrthoHeight = height; }
    float getOrthoHeight() override { return mOrthoHeight; }
    void setTransformation(const Mat4& transformation) override { mTransformation = transformation; }
    const Mat4& getTransformation() override { return mTransformation; }
    const Mat4& getViewMatrix() override { return mViewMatrix; }
    const Mat4& getProjectionMatrix() override { return mProjectionMatrix; }
    const Mat4& getProjectionMatrixTranspose() override { return mProjectionMatrixTranspose; }
    const Frustum& getFrustum() override { return mFrustum; }
    IRenderView* clone() override;

private:
    Vec4 mViewPort;
    ProjectionType mProjectionType = PTPerspective;
    float mFieldOfViewModifier = 1.0f;
    float mInverseFieldOfViewModifier = 1.0f;
    float mFieldOfView = 1.0471976f;
    float mNearPlane = 0.1f;
    float mViewDistance = 1000.0f;
    float mAspect = 0.75f;
    float mOrthoWidth = 1.0f;
    float mOrthoHeight = 1.0f;
    Mat4 mTransformation;
    Mat4 mViewMatrix;
    Mat4 mProjectionMatrix;
    Mat4 mProjectionMatrixTranspose;
    Frustum mFrustum;
};

}  // namespace vosk::zarn::rend
