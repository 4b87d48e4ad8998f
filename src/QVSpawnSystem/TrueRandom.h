#pragma once
// The game's chance source over the process-wide rand() generator.
namespace vosk {

class TrueRandom {
public:
    // Seeds rand() with the current time in seconds.
    static void init();
    // rand() scaled by 2^-31 into [0, 1); seeds first when not yet seeded.
    static float random();
    // Fills the bytes with between(0, 255) each; always true.
    static bool random(unsigned char* buffer, int length);
    // a + trunc(random() * (b - a)): a value from a to b - 1 (a when b == a).
    static int between(int a, int b);
    static float between(float a, float b);
    // False when p <= 0.00001; otherwise random() <= p.
    static bool doIt(float p);

private:
    static bool sSeeded;
};

}  // namespace vosk
