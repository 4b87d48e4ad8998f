#include "Engine/GeomBase/Swayer.h"

#include <algorithm>
#include <cmath>

namespace vosk::zarn::geom {

float Swayer::m_angleDegreesX = 0.0f;
float Swayer::m_angleDegreesZ = 0.0f;
Mat4 Swayer::m_swayMatrix = Mat4::getIdentity();

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
float swayRadians(float degrees) { return std::clamp(degrees * kDegreesToRadians, -1000.0f, 1000.0f); }
}  // namespace

const Mat4& Swayer::getSwayMatrix() {
    Mat4 m = Mat4::getIdentity();
    const float ax = swayRadians(m_angleDegreesX);
    m[5] = std::cos(ax);
    m[6] = std::sin(ax);
    m[9] = -std::sin(ax);
    m[10] = std::cos(ax);
    const float az = swayRadians(m_angleDegreesZ);
    const float c = std::cos(az), s = std::sin(az);
    for (int r = 0; r < 3; ++r) {
        const float m0 = m(r, 0), m1 = m(r, 1);
        m(r, 0) = m0 * c + m1 * s;
        m(r, 1) = m1 * c - m0 * s;
    }
    m_swayMatrix = m;
    return m_swayMatrix;
}

}  // namespace vosk::zarn::geom
