/*
 * Turns camera settings into matrices and a frustum on demand: the setters here store a value and
 * raise dirty flags, and the getters rebuild what is flagged before returning a reference to the
 * member. Projection settings flag the projection matrix and the frustum, while a new
 * transformation flags the view matrix and the frustum. A returned reference stays bound to the
 * view, so a later rebuild changes what it shows. The start field of view is static and shared by
 * all views.
 */
#include "Engine/RendMisc/RenderView.h"
#include "Engine/Core/Debug.h"

#include <cmath>
#include <cstdio>

namespace vosk::zarn::rend {

IBase* RenderView::create(uint32_t iid, IBase* outer) { return createInstanceOf<RenderView>(iid, outer); }

RenderView::RenderView()
    : mTransformation(Mat4::getIdentity()), mViewMatrix(Mat4::getIdentity()), mProjectionMatrix(Mat4::getIdentity()),
      mProjectionMatrixTranspose(Mat4::getIdentity()) {}

IBase* RenderView::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IRenderView) return static_cast<IBase*>(const_cast<RenderView*>(this));
    return nullptr;
}

void RenderView::setFieldOfView(float fieldOfView) {
    if (sStartFieldOfViewUnset) {
        sStartFieldOfView = fieldOfView;
        sStartFieldOfViewUnset = false;
    }
    // The modifier is the cotangent of half the field over that of half the start field, so
    // narrowing the view raises it: with a start of 1.5708 (cotangent 1), a field of 0.9273 has
    // cotangent 2 and gives modifier 2, inverse 0.5.
    if (fieldOfView != mFieldOfView) {
        const float c = clampedCos(fieldOfView * 0.5f);
        const float cotangent = c / clampedSin(fieldOfView * 0.5f);
        const float startCotangent = clampedCos(sStartFieldOfView * 0.5f) / clampedSin(sStartFieldOfView * 0.5f);
        mFieldOfViewModifier = cotangent / startCotangent;
        // A zero modifier has no reciprocal, so its inverse is set to 0.
        mInverseFieldOfViewModifier = mFieldOfViewModifier == 0.0f ? 0.0f : 1.0f / mFieldOfViewModifier;
    }
    mFieldOfView = fieldOfView;
    markProjection();
}

void RenderView::setNearPlane(float distance) {
    mNearPlane = distance;
    markProjection();
}

void RenderView::setViewDistance(float distance) {
    mViewDistance = distance;
    markProjection();
}

void RenderView::setAspect(float aspect) {
    mAspect = aspect;
    markProjection();
}

void RenderView::setProjectionType(ProjectionType type) {
    if (type == mProjectionType) return;
    mProjectionType = type;
    markProjection();
}

void RenderView::setOrthoWidth(float width) {
    if (width == mOrthoWidth) return;
    mOrthoWidth = width;
    markProjection();
}

void RenderView::setOrthoHeight(float height) {
    if (height == mOrthoHeight) return;
    mOrthoHeight = height;
    markProjection();
}

void RenderView::setTransformation(const Mat4& transformation) {
    mTransformation = transformation;
    mViewDirty = mFrustumDirty = true;
}

const Mat4& RenderView::getViewMatrix() {
    if (mViewDirty) {
        const Mat4& t = mTransformation;
        Mat4& v = mViewMatrix;
        // Inverts the transformation by transposing its 3x3 part, which holds only while that part
        // is a pure rotation; scale would not be undone.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) v(r, c) = t(c, r);
            v(r, 3) = 0.0f;
        }
        // The inverse translation is the negated position measured along each camera axis: an
        // unrotated camera at (5, 0, 2) gives (-5, 0, -2).
        for (int c = 0; c < 3; ++c) v(3, c) = -(t[12] * t(c, 0) + t[13] * t(c, 1) + t[14] * t(c, 2));
        v[15] = 1.0f;
        mViewDirty = false;
    }
    return mViewMatrix;
}

void RenderView::updateProjectionMatrix() {
    if (!mProjectionDirty) return;
    if (mProjectionType == PTOrthographic) {
        vosk::zarn::printStub("updateProjectionMatrix", "Engine/RendMisc/RenderView", 276);
    } else {
        const float half = mFieldOfView * 0.5f;
        const float c = clampedCos(half) / clampedSin(half);
        const float farDist = mNearPlane + mViewDistance;
        // Depth becomes 0 at the near plane and 1 at the far one after the divide by w, which
        // p[11] makes the view-space z. Near 0.1 and view distance 1000 give q = 1.0001 and p[14]
        // of about -0.10001. The view distance must not be 0.
        const float q = farDist / mViewDistance;
        Mat4& p = mProjectionMatrix;
        for (int i = 0; i < 16; ++i) p[i] = 0.0f;
        p[0] = c * mAspect;
        p[5] = c;
        p[10] = q;
        p[11] = 1.0f;
        p[14] = -q * mNearPlane;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) mProjectionMatrixTranspose(r, c) = mProjectionMatrix(c, r);
    mProjectionDirty = false;
}

const Mat4& RenderView::getProjectionMatrix() {
    updateProjectionMatrix();
    return mProjectionMatrix;
}

const Mat4& RenderView::getProjectionMatrixTranspose() {
    updateProjectionMatrix();
    return mProjectionMatrixTranspose;
}

const Frustum& RenderView::getFrustum() {
    if (mFrustumDirty) {
        const float farDist = mNearPlane + mViewDistance;
        if (mProjectionType == PTOrthographic)
            mFrustum.setupOrtho(mOrthoWidth, mOrthoHeight, mNearPlane, farDist);
        else
            mFrustum.setupFrustum(mFieldOfView, mAspect, mNearPlane, farDist);
        // The setup above starts again in camera space, so this applies the placement once;
        // transforming the cached frustum again would apply it twice.
        mFrustum.transform(mTransformation);
        mFrustumDirty = false;
    }
    return mFrustum;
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
    // Cached results are copied together with their dirty flags, so a cleared flag in the copy
    // still matches its matrix or frustum.
    copy->mViewMatrix = mViewMatrix;
    copy->mProjectionMatrix = mProjectionMatrix;
    copy->mProjectionMatrixTranspose = mProjectionMatrixTranspose;
    copy->mFrustum = mFrustum;
    copy->mViewDirty = mViewDirty;
    copy->mProjectionDirty = mProjectionDirty;
    copy->mFrustumDirty = mFrustumDirty;
    return copy;
}

namespace TransformUtil {

void convertWorldPosToScreenPos(const Vec3&, Vec3&, IRenderView*) {
    vosk::zarn::printStub("convertWorldPosToScreenPos", "Engine/RendMisc/TransformUtil", 42);
}

}  // namespace TransformUtil

}  // namespace vosk::zarn::rend
