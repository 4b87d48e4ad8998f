#pragma once
// The game's chance source: numbers and decisions from the process-wide rand() generator, which it
// seeds itself, and random bytes from the kernel's secure source, which leave the rand() sequence
// where it was.
namespace vosk {

class TrueRandom {
public:
    // Seeds rand() with the current time in whole seconds.
    static void init();
    // rand() times 2^-31: from 0 up to but excluding 1; seeds first when not yet seeded.
    static double random();
    // Fills count bytes from getrandom (nothing for count <= 0); always true.
    static bool random(unsigned char* buffer, int count);
    // low + trunc(random() * float(high - low)): low to high - 1, or low when the bounds are equal.
    static int between(int low, int high);
    // low + random() * float(high - low): from low up to but excluding high.
    static float between(float low, float high);
    // False when probability <= 0.00001; otherwise random() <= probability.
    static bool doIt(float probability);

private:
    static bool sSeeded;
};

}  // namespace vosk
