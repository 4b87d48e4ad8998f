/*
 * Draws floats, whole numbers, bytes and yes-or-no decisions from rand(), all by way of random(),
 * which seeds the generator on first use.
 */
#include "QVSpawnSystem/TrueRandom.h"

#include <cstdlib>
#include <ctime>

namespace vosk {

bool TrueRandom::sSeeded = false;

void TrueRandom::init() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    sSeeded = true;
}

float TrueRandom::random() {
    if (!sSeeded) init();
    float r = static_cast<float>(static_cast<double>(std::rand()) * (1.0 / 2147483648.0));
    // Rounding to single precision can reach 1.0; keep the result inside [0, 1).
    return r < 1.0f ? r : 0.99999994f;
}

bool TrueRandom::random(unsigned char* buffer, int length) {
    // A null buffer or a length of 0 or less writes nothing.
    for (int i = 0; buffer != nullptr && i < length; ++i) buffer[i] = static_cast<unsigned char>(between(0, 255));
    return true;
}

// With 2, 5 and a draw of 0.5 this gives 2 + trunc(1.5) = 3.
int TrueRandom::between(int a, int b) {
    return a + static_cast<int>(static_cast<double>(random()) * static_cast<double>(b - a));
}

float TrueRandom::between(float a, float b) { return a + random() * (b - a); }

bool TrueRandom::doIt(float p) {
    // Tested before drawing, because random() can return 0 and would pass for p = 0.
    if (p <= 0.00001f) return false;
    return random() <= p;
}

}  // namespace vosk
