#pragma once
// What the stand-in plug-ins share: the test program's call log, which they bind from the program as
// a real plug-in binds the front end, so that it outlives their unloading.
#include <string>

extern "C" void korrinStandInRecord(const char* line);

inline void record(const std::string& line) { korrinStandInRecord(line.c_str()); }
