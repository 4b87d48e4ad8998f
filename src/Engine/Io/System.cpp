#include "Engine/Io/System.h"

#include <sys/time.h>

#include <chrono>
#include <thread>

namespace vosk::zarn::io {

namespace {
struct timeval gTimeBase = {0, 0};
}

void System::resetExactTime() { gettimeofday(&gTimeBase, nullptr); }

double System::getExactTime() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    double seconds = static_cast<double>(now.tv_sec - gTimeBase.tv_sec);
    double micro = static_cast<double>(now.tv_usec - gTimeBase.tv_usec);
    return seconds + micro / 1000000.0;
}

void System::sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace vosk::zarn::io
