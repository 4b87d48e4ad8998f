#pragma once
// Random variation of placed objects, so that many copies of one object do not look alike: a
// random scale, tilt, turn about the up axis and tree tint. Every number comes from the shared
// generator Rand, whose sequence the AI and the weapons share, so each step draws exactly the
// numbers it names and no more. The object editor's own variant (ObjectEditor::randObject) also
// displaces objects and sets them on the ground.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::zarn::tool {

// The randomisation settings of an editor that keeps them as one record.
struct RandParameters {
    bool randomizeOnCreate = false;  // read by the creation of objects, not by randObject
    bool enableRandScale = false;
    bool enableRandTilt = false;
    bool enableRandRotation = false;
    bool enableRandColor = false;
    Vec3 randMinScale{1, 1, 1};
    Vec3 randMaxScale{1, 1, 1};
    Vec3 randMinColor{1, 1, 1};
    Vec3 randMaxColor{1, 1, 1};
    float randMaxTilt = 0.0f;
};

// Scale per axis between the bounds (only for a scaleable geometry), orientation reset, tilt, turn
// and tree colour, as the record says; the record is not changed.
void randObject(world::IObject* object, RandParameters& parameters);

namespace randomisation {

// a + u (b - a) with the next uniform draw.
float drawBetween(float a, float b);
// The transformation randomisation edits: relative to the parent for a child, else absolute.
Mat4 editableTransformation(world::IObject* object);
void setEditableTransformation(world::IObject* object, const Mat4& m);
// The 3x3 part of the editable transformation becomes the identity; position and fourth column stay.
void resetOrientation(world::IObject* object);
// M's 3x3 part times the rotation about its row `row` (0 the x axis, 1 the y axis) by the angle;
// nothing for an angle of exactly 0 or an axis row of zero length.
void rotateAboutRow(Mat4& m, int row, float degrees);
// A draw between -bound and bound, then the rotation about row 0 of the editable transformation.
void tilt(world::IObject* object, float bound);
// A turn of -180 + u 360 degrees about row 1 of the editable transformation.
void turn(world::IObject* object);
// With a tree mesh: red, green and blue drawn between the bounds' components, in that order.
void tint(world::IObject* object, const Vec3& low, const Vec3& high);

}  // namespace randomisation

}  // namespace vosk::zarn::tool
