#include "Engine/Math/Random.h"

#include <cmath>

namespace vosk::zarn {

constinit Random Rand(Random::StartSeed);

namespace {
// The second value of the last computed pair; shared by every generator.
bool gSparePending = false;
float gSpare = 0.0f;
}  // namespace

float Random::getNormal() {
    if (gSparePending) {
        gSparePending = false;
        return gSpare;
    }
    float x1, x2, r;
    do {
        const float u1 = getUniform();
        const float u2 = getUniform();
        x1 = 2.0f * u1 - 1.0f;
        x2 = 2.0f * u2 - 1.0f;
        r = x1 * x1 + x2 * x2;
        // r = 0 would give 0 * infinity; it is drawn again like a point outside the circle.
    } while (r > 1.0f || r == 0.0f);
    const float g = std::sqrt(-2.0f * std::log(r) / r);
    gSpare = x2 * g;
    gSparePending = true;
    return x1 * g;
}

}  // namespace vosk::zarn
