#include <gtest/gtest.h>

#include "Engine/Core/Clock.h"
#include "Engine/Io/Crc32.h"
#include "Engine/Io/System.h"

using namespace vosk::zarn::io;

namespace {

TEST(Crc32, PublishedCheckValues) {
    const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
    uint32_t out = 1;
    EXPECT_EQ(Crc32::crc32(&out, digits, 9), 0xFC891918u);
    EXPECT_EQ(out, 0xFC891918u);
    EXPECT_EQ(Crc32::crc32(&out, digits, 0), 0u);
    EXPECT_EQ(out, 0u);
    {
        Crc32 temporary;  // destroying it frees the table; the next call rebuilds it
    }
    const uint8_t a = 'a';
    EXPECT_EQ(Crc32::crc32(nullptr, &a, 1), 0x19939B6Bu);
}

TEST(System, ExactTimeCountsFromTheResetOnTheClockHandedDown) {
    System::resetExactTime();
    double t0 = System::getExactTime();
    EXPECT_GE(t0, 0.0);
    EXPECT_LT(t0, 5.0);
    EXPECT_EQ(&System::clock(), &vosk::zarn::monotonicClock());

    // A clock handed down starts the time base again; a sleep lets its time pass.
    vosk::zarn::ManualClock clock(7000000000LL);
    System::setClock(clock);
    EXPECT_EQ(&System::clock(), &clock);
    EXPECT_EQ(System::getExactTime(), 0.0);
    System::sleep(20);
    EXPECT_DOUBLE_EQ(System::getExactTime(), 0.020);
    clock.advanceMilliseconds(1500);
    EXPECT_DOUBLE_EQ(System::getExactTime(), 1.520);
    System::resetExactTime();
    EXPECT_EQ(System::getExactTime(), 0.0);
    System::setClock(vosk::zarn::monotonicClock());
    EXPECT_LT(System::getExactTime(), 5.0);
}

}  // namespace
