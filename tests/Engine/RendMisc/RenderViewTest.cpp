// The render view's projection, view matrix and frustum, its lazy caches and the class-wide start
// field of view. Only FieldOfViewZoomIsRelativeToTheFirstFieldOfView calls setFieldOfView, so the
// start field of view is that test's first value also when every case runs in one process.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Engine/RendMisc/RenderView.h"

using namespace vosk::zarn;
using namespace vosk::zarn::rend;

namespace {

// Exercises a render view from its settings to the matrices and the frustum derived from them.
// Setters store a value and mark the dependent caches dirty; the getters rebuild a dirty cache
// when asked, so a test reads through a getter to bring it up to date. The field of view at which
// zoom is 1 is shared by the whole class, while the other settings belong to one view. ViewHolder
// owns the one reference of a new view and releases it at the end of a test, also after a fatal
// failure.
struct ViewHolder {
    RenderView* view = new RenderView();
    ~ViewHolder() { view->release(); }
};

// Elements 12 to 14 hold the translation, which is the last row in the (row, column) access used
// below.
Mat4 shifted(float x, float y, float z) {
    Mat4 m = Mat4::getIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

TEST(RenderView, NewViewHasTheDefaultPerspective) {
    ViewHolder h;
    const Mat4& p = h.view->getProjectionMatrix();
    // 0.75 * 1.7320508, the aspect times the vertical scale.
    EXPECT_NEAR(p[0], 1.2990381f, 1e-6f);
    EXPECT_NEAR(p[5], 1.7320508f, 1e-6f);
    // The far plane is the near plane plus the view distance, 0.1 + 1000 = 1000.1, so this is
    // 1000.1 / 1000. Times -0.1 it gives element 14.
    EXPECT_NEAR(p[10], 1.0001f, 1e-6f);
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_NEAR(p[14], -0.10001f, 1e-7f);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(p[i], 0.0f) << i;
    const Mat4& t = h.view->getProjectionMatrixTranspose();
    // These two differ, 1 against about -0.1, so they show a real transposition, where the zeros
    // elsewhere would hide a plain copy.
    EXPECT_EQ(t[14], p[11]);
    EXPECT_EQ(t[11], p[14]);
    const Frustum& f = h.view->getFrustum();
    EXPECT_NEAR(f.mFarDist, 1000.1f, 1e-3f);
    EXPECT_NEAR(f.mNearDist, 0.1f, 1e-7f);
    EXPECT_EQ(h.view->getFieldOfViewModifier(), 1.0f);
    EXPECT_EQ(h.view->getAspect(), 0.75f);
    EXPECT_EQ(h.view->refCount(), 1);
}

TEST(RenderView, ViewMatrixInvertsTheTransformation) {
    ViewHolder h;
    h.view->setTransformation(shifted(1, 2, 3));
    const Mat4 v = h.view->getViewMatrix();
    // The first three rows must be those of the identity, as a pure shift has no turn to undo; the
    // negated shift is in the fourth row, elements 12 to 15.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(v(r, c), r == c ? 1.0f : 0.0f);
    EXPECT_EQ(v[12], -1.0f);
    EXPECT_EQ(v[13], -2.0f);
    EXPECT_EQ(v[14], -3.0f);
    EXPECT_EQ(v[15], 1.0f);

    // A quarter turn about y plus a shift: the view matrix takes the camera's position to the origin
    // and a point ahead of the camera onto +z.
    Mat4 m = shifted(5, 0, 2);
    m[0] = 0;
    m[2] = -1;
    m[8] = 1;
    m[10] = 0;
    h.view->setTransformation(m);
    const Mat4 w = h.view->getViewMatrix();
    // The inner call takes (0, 0, 4) to the world point (9, 0, 2): the turn sends z to x, and the
    // shift adds (5, 0, 2). The view matrix must bring it back to z = 4.
    const Vec3 ahead = transformPosition(transformPosition(Vec3(0, 0, 4), m), w);
    EXPECT_NEAR(ahead.x, 0, 1e-6f);
    EXPECT_NEAR(ahead.z, 4, 1e-6f);
    const Vec3 origin = transformPosition(Vec3(5, 0, 2), w);
    EXPECT_NEAR(origin.getMagnitude(), 0, 1e-6f);
}

TEST(RenderView, SettersMarkOnlyTheCachesThatDependOnThem) {
    ViewHolder h;
    RenderView& v = *h.view;
    // Reads every cache so that none is dirty, or a mark left by the previous case would be taken
    // for an effect of the next. The fatal check leaves just this lambda, not the test.
    auto clean = [&] {
        v.getViewMatrix();
        v.getProjectionMatrix();
        v.getFrustum();
        ASSERT_FALSE(v.isViewDirty() || v.isProjectionDirty() || v.isFrustumDirty());
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool view, projection, frustum;
    };
    // The near plane marks its caches even when given the value it already has, whereas the
    // orthographic sizes and the projection type ignore an equal value. The viewport feeds none of
    // the three caches. A new transformation spares the projection but not the frustum, which also
    // holds world planes.
    const Case cases[] = {
        {"viewport", [&] { v.setViewPort(Vec4(0, 0, 1, 1)); }, false, false, false},
        {"same near plane", [&] { v.setNearPlane(v.getNearPlane()); }, false, true, true},
        {"view distance", [&] { v.setViewDistance(50); }, false, true, true},
        {"aspect", [&] { v.setAspect(1.0f); }, false, true, true},
        {"same ortho width", [&] { v.setOrthoWidth(v.getOrthoWidth()); }, false, false, false},
        {"ortho width", [&] { v.setOrthoWidth(3); }, false, true, true},
        {"same ortho height", [&] { v.setOrthoHeight(v.getOrthoHeight()); }, false, false, false},
        {"ortho height", [&] { v.setOrthoHeight(3); }, false, true, true},
        {"same projection type", [&] { v.setProjectionType(PTPerspective); }, false, false, false},
        {"transformation", [&] { v.setTransformation(shifted(0, 0, 1)); }, true, false, true},
    };
    // The cases share one view and run in order, so their settings add up; the checks after the
    // loop rely on the distance of 50 and the final shift.
    for (const Case& c : cases) {
        clean();
        c.change();
        EXPECT_EQ(v.isViewDirty(), c.view) << c.name;
        EXPECT_EQ(v.isProjectionDirty(), c.projection) << c.name;
        EXPECT_EQ(v.isFrustumDirty(), c.frustum) << c.name;
    }
    // The rebuilt frustum follows the new settings and transformation.
    const Frustum& f = v.getFrustum();
    EXPECT_NEAR(f.mFarDist, 50.1f, 1e-4f);
    EXPECT_EQ(f.mMatrix, shifted(0, 0, 1));
    // The camera stands at z = 1 and the near distance is 0.1, so z = 1.1 lies on the near plane,
    // index 4.
    EXPECT_NEAR(f.mWorldPlanes[4].distance(Vec3(0, 0, 1.1f)), 0, 1e-6f);
}

TEST(RenderView, OrthographicViewReportsItsProjectionOncePerChange) {
    ViewHolder h;
    RenderView& v = *h.view;
    const float before = v.getProjectionMatrix()[5];
    v.setProjectionType(PTOrthographic);
    v.setOrthoWidth(4);
    v.setOrthoHeight(2);
    testing::internal::CaptureStderr();
    v.getProjectionMatrix();
    v.getProjectionMatrixTranspose();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "STUB: updateProjectionMatrix {Engine/RendMisc/RenderView:276}.\n");
    EXPECT_EQ(v.getProjectionMatrix()[5], before);  // kept as it was

    // The frustum is the orthographic box.
    const Frustum& f = v.getFrustum();
    // The box is centred on the axis, so the planes lie at half the sizes: width 4 gives 2 and
    // height 2 gives 1.
    EXPECT_EQ(f.mLocalPlanes[0].d, -2.0f);
    EXPECT_EQ(f.mLocalPlanes[2].d, -1.0f);
    EXPECT_NEAR(f.mLocalPlanes[4].d, -0.1f, 1e-7f);

    testing::internal::CaptureStderr();
    v.setAspect(2);
    v.getProjectionMatrix();
    Vec3 screen(7, 8, 9);
    TransformUtil::convertWorldPosToScreenPos(Vec3(1, 2, 3), screen, &v);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "STUB: updateProjectionMatrix {Engine/RendMisc/RenderView:276}.\n"
              "STUB: convertWorldPosToScreenPos {Engine/RendMisc/TransformUtil:42}.\n");
    EXPECT_EQ(screen, Vec3(7, 8, 9));
}

TEST(RenderView, FieldOfViewZoomIsRelativeToTheFirstFieldOfView) {
    ViewHolder h;
    RenderView& v = *h.view;
    // The first call in the process fixes the start at 1.2, which makes the zoom exactly 1.
    v.setFieldOfView(1.2f);
    EXPECT_EQ(v.getStartFieldOfView(), 1.2f);
    EXPECT_NEAR(v.getFieldOfViewModifier(), 1.0f, 1e-6f);
    v.setFieldOfView(0.6f);
    EXPECT_EQ(v.getStartFieldOfView(), 1.2f);
    // The zoom compares tangents of the half angles: tan(0.6) / tan(0.3) = 0.6841 / 0.3093 =
    // 2.2116, and the inverse is 0.4522. The plain ratio of the angles would be 2.
    EXPECT_NEAR(v.getFieldOfViewModifier(), 2.2116f, 1e-4f);
    EXPECT_NEAR(v.getInverseFieldOfViewModifier(), 0.4522f, 1e-4f);
    EXPECT_NEAR(v.getProjectionMatrix()[5], 1.0f / std::tan(0.3f), 1e-5f);

    // The same value again changes nothing but still marks the projection and the frustum.
    v.getFrustum();
    v.setFieldOfView(0.6f);
    EXPECT_NEAR(v.getFieldOfViewModifier(), 2.2116f, 1e-4f);
    EXPECT_TRUE(v.isProjectionDirty());
    EXPECT_TRUE(v.isFrustumDirty());

    // Another view shares the start; a clone keeps every setting and cache.
    ViewHolder other;
    other.view->setFieldOfView(1.2f);
    EXPECT_EQ(other.view->getStartFieldOfView(), 1.2f);
    // Its own angle equals the shared start, so the zoom is 1 although the first view is at 2.2.
    EXPECT_NEAR(other.view->getFieldOfViewModifier(), 1.0f, 1e-6f);

    v.setTransformation(shifted(4, 5, 6));
    v.setOrthoWidth(9);
    // Made after the shift and the new width, so the copy is taken from a view with changed
    // settings and has to carry them over.
    IRenderView* copy = v.clone();
    EXPECT_EQ(copy->getFieldOfViewModifier(), v.getFieldOfViewModifier());
    EXPECT_EQ(copy->getInverseFieldOfViewModifier(), v.getInverseFieldOfViewModifier());
    EXPECT_EQ(copy->getFieldOfView(), 0.6f);
    EXPECT_EQ(copy->getOrthoWidth(), 9.0f);
    EXPECT_EQ(copy->getTransformation(), shifted(4, 5, 6));
    EXPECT_EQ(copy->getProjectionMatrix(), v.getProjectionMatrix());
    EXPECT_TRUE(copy->getFrustum() == v.getFrustum());
    // The clone has a count of its own that starts at 1, so this one release ends it and leaves
    // the first view alone.
    EXPECT_EQ(copy->release(), 0);
}

}  // namespace
