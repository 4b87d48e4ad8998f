#include "QVSpawnSystem/TrueRandom/TrueRandom.h"

#include "Engine/Core/Secrets.h"

#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <ctime>

namespace vosk {

bool TrueRandom::sSeeded = false;

void TrueRandom::init() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    sSeeded = true;
}

double TrueRandom::random() {
    if (!sSeeded) init();
    return static_cast<double>(std::rand()) * (1.0 / 2147483648.0);
}

bool TrueRandom::random(unsigned char* buffer, int count) {
    // No secure bytes to be had: the buffer is zeros rather than whatever lay there.
    if (buffer != nullptr && count > 0) zarn::fillSecureRandom(buffer, static_cast<size_t>(count));
    return true;
}

int TrueRandom::between(int low, int high) {
    // The difference in 64 bits, so that far-apart bounds do not overflow.
    const float span = static_cast<float>(static_cast<int64_t>(high) - low);
    return static_cast<int>(low + static_cast<int64_t>(random() * static_cast<double>(span)));
}

float TrueRandom::between(float low, float high) {
    const float span = high - low;
    const float value = static_cast<float>(low + random() * static_cast<double>(span));
    // Rounding to single precision can reach the upper bound; it stays excluded.
    return high > low && value >= high ? std::nextafter(high, low) : value;
}

bool TrueRandom::doIt(float probability) {
    if (probability <= 0.00001f) return false;
    return random() <= probability;
}

}  // namespace vosk
