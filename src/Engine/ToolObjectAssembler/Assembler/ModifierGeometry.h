#pragma once
// The handle geometry both object tools share: the view depth that sizes a handle, ring and arrow
// picking, the rotation about an axis, the screen-box planes and the click toggle on a selection.
#include <array>
#include <cstdint>

#include "Engine/Math/Matrix.h"
#include "Engine/ToolObjectAssembler/Assembler/StateModifier.h"

namespace vosk::zarn::tool {

// The object flag of objects placed by the editors.
inline constexpr uint32_t kPlacedByEditor = 0x40000;

// The z of the object's position in the view's frame.
float viewDepth(world::IObject* object, rend::IRenderView* view);

// The ring nearest the line through the ray among the rings of the radius (view depth x factor)
// about the object's three axes and the one in the screen plane: the first of equal errors wins;
// with an error above the tolerance: -1. The picked ring's plane normal goes to `normal`.
int pickRing(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view,
             float radiusFactor, float tolerance, Vec3& normal);

// The first axis (0, 1, 2) whose arrow-head cone (apex at `length` along it, radius fraction over
// length fraction squared as k) the local ray from o along d meets strictly between
// (1 - headLengthFactor) x length and length; -1 for none.
int pickArrowHead(const Vec3& o, const Vec3& d, float length, float headRadiusFactor, float headLengthFactor);

// Row-vector 3x3 rotation.
using Mat3 = std::array<std::array<float, 3>, 3>;
// The right-hand rotation by the angle about the axis, built in the basis whose third row is the
// axis (the helper axis (0, 1, 0) when the axis's x and y are both below 0.1 in size, else
// (0, 0, 1)). The angle is clamped to +-1000 rad.
Mat3 rotationAbout(const Vec3& axis, float radians);
// M's 3x3 part times W; the translation and the fourth column stay.
void rotateRotationPart(Mat4& m, const Mat3& w);

// The root objects of the view's frustum within 2.0 outside the four side planes of the screen
// box between the corners and more than 2.0 from the camera, appended in frustum order to the
// cleared selection; with `noCollisionToo` the objects without collision follow the others.
void selectInScreenBox(const ObjectEditor2::MousePosArgument& corner0, const ObjectEditor2::MousePosArgument& corner1,
                       Selection& selection, rend::IRenderView* view, bool noCollisionToo);

// A click on `hit` (null for empty space): without toggle the selection becomes the hit alone (or
// empty); with toggle a selected hit leaves, another one goes in front, and empty space changes
// nothing. True when the hit went in.
bool clickSelect(world::IObject* hit, bool toggle, Selection& selection);

}  // namespace vosk::zarn::tool
