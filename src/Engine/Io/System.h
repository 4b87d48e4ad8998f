#pragma once
// Wall-clock time in seconds against a resettable base, and sleeping.

namespace vosk::zarn::io {

class System {
public:
    static void resetExactTime();
    // Seconds since the last resetExactTime, on the monotonic clock (since an arbitrary fixed
    // point before the first reset).
    static double getExactTime();
    static void sleep(int milliseconds);
};

}  // namespace vosk::zarn::io
