#pragma once
// Marks a function whose steps take the same path whatever the values it works on (a cipher round,
// a loop over the digits of a number): coverage feedback from it tells a fuzzer nothing, and in
// the fuzz builds its comparison hooks cost most of the time the function takes.
#if defined(__clang__)
#define KORRIN_SAME_PATH_EVERY_INPUT __attribute__((no_sanitize("coverage")))
#else
#define KORRIN_SAME_PATH_EVERY_INPUT
#endif
