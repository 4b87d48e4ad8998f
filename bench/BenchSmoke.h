#pragma once
// CI runs every benchmark once in its smoke stage, with KORRIN_BENCH_SMOKE=1 in the environment
// and the shortest measuring time: each must start, measure and end with 0 there; its figures are
// not judged. A benchmark whose set-up or checked answers are large takes its smallest size then.
#include <cstdlib>

inline bool benchSmoke() {
    static const bool smoke = [] {
        const char* value = std::getenv("KORRIN_BENCH_SMOKE");
        return value != nullptr && *value != '\0' && *value != '0';
    }();
    return smoke;
}

// `full`, or `small` in the smoke stage.
template <class T>
T benchSize(T full, T small) {
    return benchSmoke() ? small : full;
}
