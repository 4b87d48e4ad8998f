#pragma once
// Counters of what the file layer does while content loads, the progress derived from them, and
// an optional trace of every file name it touches.
#include <cstdint>
#include <string>

namespace vosk::zarn {

class LoadStat {
public:
    using LoadCallback = void (*)();

    LoadStat();

    // Counters back to zero; the recorded file, the trace switch and the callback stay.
    void resetLoadStats();
    // Progress from 0 to 100.
    float getLoadPercent();
    // Traces a non-empty name when tracing is on ("Open:<name>" on the info channel) and records
    // it while a callback is installed.
    void setCurrentFile(const std::string& name);
    // Ends a load that has a callback: the load reads as finished and the callback is called five
    // times, 100 ms apart. The callback is removed in every case.
    void unregisterLoadCallback();

    LoadCallback mLoadCallback = nullptr;  // installed by assigning it
    std::string mCurrentFile;
    uint32_t mBytesRead = 0;
    uint32_t mBytesExpected = 0;  // 0 while no size is known
    uint32_t mFilesOpened = 0;
    uint32_t mFileQueries = 0;
    bool mOutputLoadStats = false;
};

// Created before main and never destroyed.
extern LoadStat* loadStat;

}  // namespace vosk::zarn
