#pragma once
// Chances from the process-wide rand() generator, which the first draw seeds from the clock unless
// it was seeded before, and random bytes from the kernel's secure source, which leave the rand()
// sequence where it was. The network simulation draws from it; the game's chance source
// (QVSpawnSystem/TrueRandom) is built on it, so both share one seeding and one sequence.
namespace vosk::zarn {

class Chance {
public:
    // Seeds rand() with the current time in whole seconds.
    static void seed();
    // rand() times 2^-31: from 0 up to but excluding 1; seeds first when not yet seeded.
    static double random();
    // Fills count bytes from getrandom (nothing for count <= 0); always true.
    static bool bytes(unsigned char* buffer, int count);
    // low + trunc(random() * float(high - low)): low to high - 1, or low when the bounds are equal.
    static int between(int low, int high);
    // low + random() * float(high - low): from low up to but excluding high.
    static float between(float low, float high);
    // False when probability <= 0.00001; otherwise random() <= probability.
    static bool doIt(float probability);

private:
    static bool sSeeded;
};

}  // namespace vosk::zarn
