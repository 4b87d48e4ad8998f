#pragma once
// The standard render view: the camera's placement and projection settings, and the view matrix,
// projection matrix and frustum derived from them. Each derived value is rebuilt on its next
// request after a setting it depends on changed.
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
    // The first call in the process fixes the start field of view for every view; the modifier
    // is the zoom relative to it.
    void setFieldOfView(float fieldOfView) override;
    float getFieldOfView() override { return mFieldOfView; }
    float getStartFieldOfView() override { return sStartFieldOfView; }
    float getFieldOfViewModifier() override { return mFieldOfViewModifier; }
    float getInverseFieldOfViewModifier() override { return mInverseFieldOfViewModifier; }
    void setNearPlane(float distance) override;
    float getNearPlane() override { return mNearPlane; }
    // The far distance is the near plane plus this.
    void setViewDistance(float distance) override;
    float getViewDistance() override { return mViewDistance; }
    void setAspect(float aspect) override;
    float getAspect() override { return mAspect; }
    void setProjectionType(ProjectionType type) override;
    ProjectionType getProjectionType() override { return mProjectionType; }
    void setOrthoWidth(float width) override;
    float getOrthoWidth() override { return mOrthoWidth; }
    void setOrthoHeight(float height) override;
    float getOrthoHeight() override { return mOrthoHeight; }
    void setTransformation(const Mat4& transformation) override;
    const Mat4& getTransformation() override { return mTransformation; }
    const Mat4& getViewMatrix() override;
    const Mat4& getProjectionMatrix() override;
    const Mat4& getProjectionMatrixTranspose() override;
    // Planes only: callers run calculatePoints when they need the corners.
    const Frustum& getFrustum() override;
    IRenderView* clone() override;

    // Which cached values wait for a rebuild.
    bool isViewDirty() const { return mViewDirty; }
    bool isProjectionDirty() const { return mProjectionDirty; }
    bool isFrustumDirty() const { return mFrustumDirty; }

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
    bool mViewDirty = true;
    bool mProjectionDirty = true;
    bool mFrustumDirty = true;

    void updateProjectionMatrix();
    void markProjection() { mProjectionDirty = mFrustumDirty = true; }

    static inline float sStartFieldOfView = 0.0f;
    static inline bool sStartFieldOfViewUnset = true;
};

// Screen positions of world points; not available on the server.
namespace TransformUtil {
// Reports itself as unfinished and leaves screenPos unchanged.
void convertWorldPosToScreenPos(const Vec3& worldPos, Vec3& screenPos, IRenderView* view);
}  // namespace TransformUtil

}  // namespace vosk::zarn::rend
