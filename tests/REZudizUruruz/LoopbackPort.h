#pragma once
// A UDP port for a server under test on the loopback address, held by this test program alone.
#include "support/TestPorts.h"

namespace korrintest {

inline int freeLoopbackPort() { return korrin_test::reservedPort(); }

}  // namespace korrintest
