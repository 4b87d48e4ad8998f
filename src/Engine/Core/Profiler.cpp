#include "Engine/Core/Profiler.h"

#include "Engine/Core/StringUtils.h"

namespace vosk::zarn {

IReportFiles* reportFiles = nullptr;
Profiler* profiler = nullptr;
Profiler consoleProfiler(false);
int64_t perfCounter = 0;
int64_t PerformanceCounter::m_frequency = 0;

Profiler::Timer::Timer(unsigned int id) : mId(id) {}

Profiler::Timer::~Timer() {
    // Children first.
    mChildren.clear();
}

void Profiler::Timer::clear() {
    mTotal = 0;
    mMaximum = 0;
    mCalls = 0;
    mFrameCalls = 0;
    mMinimum = 100000000000LL;
    for (auto& child : mChildren) child->clear();
}

bool Profiler::Timer::addChild(std::unique_ptr<Timer> child) {
    if (mChildren.size() >= static_cast<size_t>(MaxChildren)) return false;
    mChildren.push_back(std::move(child));
    return true;
}

Profiler::Profiler(bool enable) : mEnabled(enable) {
    mTimerInfos[0].mName = "GlobalTimer";
    mCurrentTimers[0] = &mRoot;
    for (unsigned int& id : mCurrentIds) id = NoTimer;
}

Profiler::~Profiler() = default;

std::string Profiler::report(float, unsigned int, bool) const { return "No profiling data available\n"; }

bool Profiler::reportFile(float threshold, unsigned int maxDepth, bool sorted) {
    if (reportFiles == nullptr) return false;
    std::string name;
    // Bounded so that a file system answering "exists" for everything cannot loop forever.
    for (int n = 1; n < 1000000; ++n) {
        name = formatString("Profile%02d.txt", n);
        if (!reportFiles->fileExists(name)) return reportFile(name, threshold, maxDepth, sorted);
    }
    return false;
}

bool Profiler::reportFile(const std::string& name, float threshold, unsigned int maxDepth, bool sorted) {
    if (reportFiles == nullptr) return false;
    return reportFiles->writeFile(name, report(threshold, maxDepth, sorted) + "\n\n" + reportPerTimer());
}

}  // namespace vosk::zarn
