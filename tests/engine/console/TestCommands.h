#pragma once
// A few commands registered once for the console tests, with hooks to observe their calls.
#include <string>
#include <vector>

namespace testcmd {

struct Calls {
    std::vector<std::string> log;  // one entry per call: the arguments joined by '|'
    int property = 0;
    float floatProperty = 1.5f;
    int port = 4711;
    float quiet = 0.0f;
    bool dynamicActive = false;
    bool shadowActive = true;
};
Calls& calls();

// Registers the test commands with mainConsoleObjects on the first call.
void registerOnce();

}  // namespace testcmd
