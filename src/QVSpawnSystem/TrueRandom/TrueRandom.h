#pragma once
// The game's chance source: numbers and decisions from the process-wide rand() generator, which it
// seeds itself, and random bytes from the kernel's secure source, which leave the rand() sequence
// where it was. Each operation is the engine's (Engine/Math/Chance.h, which the network simulation
// below the game draws from): init is Chance::seed, random(buffer, count) Chance::bytes, the
// others those of their names, so the game and the network share one seeding and one sequence.
namespace vosk {

class TrueRandom {
public:
    static void init();
    static double random();
    static bool random(unsigned char* buffer, int count);
    static int between(int low, int high);
    static float between(float low, float high);
    static bool doIt(float probability);
};

}  // namespace vosk
