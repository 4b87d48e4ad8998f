#pragma once
// The time base in seconds against a resettable base, read from the clock start-up hands down,
// and sleeping.

namespace vosk::zarn {
class Clock;
}

namespace vosk::zarn::io {

class System {
public:
    // Start-up hands its clock here (the production clock until then); the time base starts again.
    // The clock must outlive its use: start-up hands the production clock back before a test's
    // clock goes.
    static void setClock(const Clock& clock);
    static const Clock& clock();
    static void resetExactTime();
    // Seconds since the last resetExactTime, on the clock (since an arbitrary fixed point before
    // the first reset).
    static double getExactTime();
    // Lets the time pass on the clock: a sleep on the production clock.
    static void sleep(int milliseconds);
};

}  // namespace vosk::zarn::io
