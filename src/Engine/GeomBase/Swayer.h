#pragma once
// The sway of vegetation: the class-wide bend angles that the sway update sets, and the matrix
// that bends every swaying mesh by them.
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::geom {

class Swayer {
public:
    // Degrees about x and about z, shared by all meshes.
    static float m_angleDegreesX;
    static float m_angleDegreesZ;
    static Mat4 m_swayMatrix;

    // Recomputes the shared matrix from the angles (each clamped to +-1000 radians): a rotation
    // about x followed by one about z, no translation.
    static const Mat4& getSwayMatrix();
};

}  // namespace vosk::zarn::geom
