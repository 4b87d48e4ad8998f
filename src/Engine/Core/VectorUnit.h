#pragma once
// The one choice between the vector paths: the AVX2 operations where the processor has them, else
// the SSE2 ones of the x86-64 base set. Every path gives the same bits either way. With
// KORRIN_NARROW_VECTORS set (to anything but empty or 0) the SSE2 paths run on any processor, as
// they do on one without AVX2: the instruction benchmark counts the server both ways with it.

namespace vosk::zarn {

// The environment variable that forces the SSE2 paths.
inline constexpr const char* kNarrowVectorsVariable = "KORRIN_NARROW_VECTORS";

// Whether the AVX2 paths may run: the processor has AVX2 and the environment does not force the
// SSE2 ones. Asked anew at every call (each path keeps the answer it was given at start-up).
bool wideVectorsAllowed();

// The paths that wideVectorsAllowed() chooses and why, for reports: "AVX2", "SSE2 (forced by
// KORRIN_NARROW_VECTORS)" or "SSE2 (the processor has no AVX2)".
const char* vectorPathsName();

}  // namespace vosk::zarn
