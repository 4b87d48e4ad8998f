#include "Engine/RendMisc/RenderView.h"

namespace vosk::zarn::rend {

IBase* RenderView::create(uint32_t iid, IBase* outer) { return createInstanceOf<RenderView>(iid, outer); }

RenderView::RenderView()
    : mTransformation(Mat4::getIdentity()),
      mViewMatrix(Mat4::getIdentity()),
      mProjectionMatrix(Mat4::getIdentity()),
      mProjectionMatrixTranspose(Mat4::getIdentity()) {}

IBase* RenderView::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IRenderView) return static_cast<IBase*>(const_cast<RenderView*>(this));
    return nullptr;
}

IRenderView* RenderView::clone() {
    auto* copy = new RenderView();
    copy->mViewPort = mViewPort;
    copy->mProjectionType = mProjectionType;
    copy->mFieldOfViewModifier = mFieldOfViewModifier;
    copy->mInverseFieldOfViewModifier = mInverseFieldOfViewModifier;
    copy->mFieldOfView = mFieldOfView;
    copy->mNearPlane = mNearPlane;
    copy->mViewDistance = mViewDistance;
    copy->mAspect = mAspect;
    copy->mOrthoWidth = mOrthoWidth;
    copy->mOrthoHeight = mOrthoHeight;
    copy->mTransformation = mTransformation;
    return copy;
}

}  // namespace vosk::zarn::rend
