#pragma once
// Named frame timers and their reports. The server keeps the timer structure but measures
// nothing: the timing calls are empty and a report says that no data is available. Code that
// times itself tests isEnabled() first and keeps a timer id per call site, starting at NoTimer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vosk::zarn {

// The files the profiler writes its reports to. The file layer, above the core, installs its file
// manager here when it is linked in; without it no report file is written.
class IReportFiles {
public:
    virtual ~IReportFiles() = default;
    virtual bool fileExists(const std::string& name) = 0;
    virtual bool writeFile(const std::string& name, const std::string& text) = 0;
};
extern IReportFiles* reportFiles;

class Profiler {
public:
    static constexpr unsigned int NoTimer = 512;
    static constexpr int MaxTimers = 256;
    static constexpr int MaxChildren = 256;
    static constexpr int MaxThreads = 16;

    class Timer {
    public:
        explicit Timer(unsigned int id = 0);
        ~Timer();
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;
        // Resets the statistics and clears every child; the first value, the id and the scale stay.
        void clear();
        // Adds a child; false when the timer already has MaxChildren.
        bool addChild(std::unique_ptr<Timer> child);
        int getChildCount() const { return static_cast<int>(mChildren.size()); }
        Timer* getChild(int index) const { return mChildren[index].get(); }
        unsigned int getId() const { return mId; }

        int64_t mStart = 0;
        int64_t mTotal = 0;
        int64_t mMinimum = 100000000000LL;
        int64_t mMaximum = 0;
        int32_t mCalls = 0;
        int32_t mFrameCalls = 0;

    private:
        unsigned int mId;
        [[maybe_unused]] float mScale = 10.0f;
        std::vector<std::unique_ptr<Timer>> mChildren;
    };

    struct TimerInfo {
        std::string mName;
        bool mEnabled = true;
        bool mVTune = false;
    };

    struct ThreadInfo {
        unsigned int mHandle = 0;
        std::string mName;
    };

    explicit Profiler(bool enable);
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    bool isEnabled() const { return mEnabled; }
    void startGlobalTimer() {}
    void stopGlobalTimer() {}
    void startTimer(unsigned int& id, const char* name) {}
    void stopTimer(unsigned int id) {}
    // The enabled flag keeps the value given to the constructor.
    void setEnable(bool) {}
    void setEnableVTune(bool on) { mVTune = on; }
    bool getEnableVTune() const { return mVTune; }
    void getTimers(Timer* timer, std::map<unsigned int, Timer*>& timers) {}
    double internalReport(Timer* timer, std::string& out, float scale, const std::string& indent) { return 0.0; }
    std::string report(float threshold, unsigned int maxDepth, bool sorted) const;
    // Writes "ProfileNN.txt" with the first number whose file does not exist yet.
    bool reportFile(float threshold, unsigned int maxDepth, bool sorted);
    bool reportFile(const std::string& name, float threshold, unsigned int maxDepth, bool sorted);
    void clearTimers() {}
    void enableTimer(unsigned int id) {}
    void disableTimer(unsigned int id) {}
    void enableVTuneForTimer(unsigned int id) {}
    void disableVTuneForTimer(unsigned int id) {}
    void enableGraphForTimer(unsigned int id, float, float, float, float) {}
    void disableGraphForTimer(unsigned int id) {}
    void drawGraph() {}
    unsigned int getIdFromName(const std::string& name) const { return NoTimer; }
    void enableTimerFromName(const std::string& name) { enableTimer(getIdFromName(name)); }
    void disableTimerFromName(const std::string& name) { disableTimer(getIdFromName(name)); }
    void enableVTuneForTimerFromName(const std::string& name) { enableVTuneForTimer(getIdFromName(name)); }
    void disableVTuneForTimerFromName(const std::string& name) { disableVTuneForTimer(getIdFromName(name)); }
    std::string listTimers() const { return std::string(); }
    std::string reportPerTimer() const { return std::string(); }
    void enableAllTimers() {}
    void disableAllTimers() {}
    void registerThread(unsigned int handle, unsigned int threadId, const std::string& name) {}
    void unregisterThread(unsigned int threadId) {}
    void sumTimer(std::map<unsigned int, Timer*>& timers, Timer* timer, int depth) {}
    // The timer structure has no search of its own: null for every timer.
    Timer* findTimer(Timer* timer, unsigned int id) const { return nullptr; }

    int getTimerCount() const { return mTimerCount; }
    const TimerInfo& getTimerInfo(int index) const { return mTimerInfos[index]; }
    const Timer& getRootTimer() const { return mRoot; }

private:
    Timer mRoot;
    TimerInfo mTimerInfos[MaxTimers];
    Timer* mCurrentTimers[MaxThreads] = {};
    unsigned int mCurrentIds[MaxThreads];
    [[maybe_unused]] int mCurrentThread = 0;
    [[maybe_unused]] int mCounter = 0;
    bool mEnabled;
    bool mVTune = false;
    int mTimerCount = 1;
    std::string mText;
    std::map<unsigned int, ThreadInfo> mThreads;
};

// Created by the core module's init and destroyed by its close.
extern Profiler* profiler;
// Used only by the "ConsoleProfiler" commands.
extern Profiler consoleProfiler;

extern int64_t perfCounter;
struct PerformanceCounter {
    static int64_t m_frequency;
};

// Times a section under the label while profiling is on, stopping on every way out. The id is
// the call site's own, starting at Profiler::NoTimer.
class ScopedProfilerTimer {
public:
    ScopedProfilerTimer(unsigned int& id, const char* label) : mId(id) {
        mTimed = profiler != nullptr && profiler->isEnabled();
        if (mTimed) profiler->startTimer(mId, label);
    }
    ~ScopedProfilerTimer() {
        if (mTimed && profiler != nullptr) profiler->stopTimer(mId);
    }
    ScopedProfilerTimer(const ScopedProfilerTimer&) = delete;
    ScopedProfilerTimer& operator=(const ScopedProfilerTimer&) = delete;

private:
    unsigned int& mId;
    bool mTimed;
};

}  // namespace vosk::zarn
