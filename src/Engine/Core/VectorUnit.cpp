/*
 * The environment is asked before the processor, so a forced run reports SSE2 even where AVX2
 * exists.
 */
#include "Engine/Core/VectorUnit.h"

#include <cstdlib>
#include <cstring>

namespace vosk::zarn {

namespace {

bool narrowForced() {
    const char* forced = std::getenv(kNarrowVectorsVariable);
    return forced != nullptr && forced[0] != '\0' && std::strcmp(forced, "0") != 0;
}

bool processorHasAvx2() {
    // Needed before the query below when a caller asks ahead of the static constructors; repeating
    // it does no harm.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

}  // namespace

bool wideVectorsAllowed() { return !narrowForced() && processorHasAvx2(); }

const char* vectorPathsName() {
    if (narrowForced()) return "SSE2 (forced by KORRIN_NARROW_VECTORS)";
    return processorHasAvx2() ? "AVX2" : "SSE2 (the processor has no AVX2)";
}

}  // namespace vosk::zarn
