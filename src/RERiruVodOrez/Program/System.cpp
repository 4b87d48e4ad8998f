/*
 * Identifies the processor through CPUID, measures its speed with the time-stamp counter, and
 * passes time and sleep requests on to the engine. getInfo does the identification once and keeps
 * the results in static fields; printCPUInfo only logs those fields, so getInfo has to run first.
 * The speed measure is a pair: startGetMHZ stores the start readings that getMHZ later subtracts.
 * RenderSetup separately averages frame times kept in the Setup object.
 */
#include "RERiruVodOrez/Program/System.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// Defined on x86 only. Elsewhere cpuid fills in zeros and getRDTSC returns 0, so getInfo matches
// no vendor and the speed comes out as 0.
#define KORRIN_HAVE_CPUID 1
#endif

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/System.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

bool System::m_CPUGotInfo = false;
// Twelve vendor characters and a terminating zero, which getCPUIDString does not write itself.
char System::m_ProcVendorString[13] = {};
// Room for three pieces of 16 characters and a terminating zero.
char System::m_ProcName[49] = {};
uint32_t System::m_CPU_Features = 0;
int System::m_ProcType = 0;
int System::m_ProcFamily = 0;
int System::m_ProcModel = 0;
int System::m_ProcFamilyEx = 0;
uint32_t System::m_CPU_MHZ = 0;

namespace {

// Start readings shared by startGetMHZ and getMHZ; a second start overwrites the first.
uint64_t gMhzStartTicks = 0;
uint32_t gMhzStartMs = 0;

// The processor's ticks are measured against real time, so the measure reads the production clock
// whatever clock start-up handed down (a test's clock that stands still would never end it).
unsigned int getMilliseconds() { return static_cast<unsigned int>(zarn::monotonicClock().milliseconds()); }

// The registers land in the order EAX, EBX, ECX, EDX; the callers below index them by that order.
void cpuid(unsigned int leaf, unsigned int regs[4]) {
#ifdef KORRIN_HAVE_CPUID
    __cpuid(leaf, regs[0], regs[1], regs[2], regs[3]);
#else
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
#endif
}

}  // namespace

// The game layer's time base is the engine's: the clock start-up hands down.
void System::resetExactTime() { zarn::io::System::resetExactTime(); }

float System::getExactTime() { return static_cast<float>(zarn::io::System::getExactTime()); }

void System::sleep(int milliseconds) { zarn::io::System::sleep(milliseconds); }

void System::getMemUsage(unsigned int& a, unsigned int& b) {
    zarn::printStub("System::getMemUsage()", "RERiruVodOrez/Program/System.cpp", __LINE__);
    a = b = 0;
}

void System::getMemUsageEx(unsigned int& a, unsigned int& b, unsigned int& c, unsigned int& d, unsigned int& e) {
    zarn::printStub("System::getMemUsageEx()", "RERiruVodOrez/Program/System.cpp", __LINE__);
    a = b = c = d = e = 0;
}

unsigned int System::getCPUID_EAX(unsigned int leaf) {
    unsigned int r[4];
    cpuid(leaf, r);
    return r[0];
}

unsigned int System::getCPUID_EDX(unsigned int leaf) {
    unsigned int r[4];
    cpuid(leaf, r);
    return r[3];
}

// The vendor text lies in EBX, EDX, ECX, hence the indices 1, 3, 2. Writes exactly 12 bytes
// without a terminator and returns EAX.
unsigned int System::getCPUIDString(unsigned int leaf, char* out) {
    unsigned int r[4];
    cpuid(leaf, r);
    std::memcpy(out, &r[1], 4);
    std::memcpy(out + 4, &r[3], 4);
    std::memcpy(out + 8, &r[2], 4);
    return r[0];
}

// Unlike the vendor text, this one is copied in plain register order. Writes exactly 16 bytes
// without a terminator.
unsigned int System::getCPUIDStringAMD(unsigned int leaf, char* out) {
    unsigned int r[4];
    cpuid(leaf, r);
    std::memcpy(out, r, 16);
    return r[0];
}

uint64_t System::getRDTSC() {
#ifdef KORRIN_HAVE_CPUID
    unsigned int r[4];
    // CPUID serialises execution: the call before the read lets earlier instructions finish, and
    // the one after it keeps later ones from starting early.
    cpuid(0, r);
    uint64_t t = __rdtsc();
    cpuid(0, r);
    return t;
#else
    return 0;
#endif
}

unsigned int System::getRDTSCOverHead() {
    unsigned int minimum = 0xFFFFFF;
    for (int i = 0; i < 50; ++i) {
        uint64_t a = getRDTSC();
        uint64_t b = getRDTSC();
        unsigned int d = static_cast<unsigned int>(b - a);
        // The smallest of 50 back-to-back differences is the one least disturbed by interrupts.
        // Differences above the starting 0xFFFFFF are ignored.
        if (d <= minimum) minimum = d;
    }
    return minimum;
}

// Moves the last two digits to the nearest table entry, with ties going up: 2394 becomes 2390,
// 2397 becomes 2400, and 1663, three away from both 60 and 66, becomes 1666. The remainder is at
// most 99, so the entry 100 catches whatever the others do not.
unsigned int roundMHZ(unsigned int mhz) {
    static const unsigned int table[9] = {0, 20, 33, 50, 60, 66, 80, 90, 100};
    unsigned int r = mhz % 100;
    for (int i = 1; i <= 8; ++i) {
        if (r < table[i]) {
            unsigned int up = table[i] - r;
            unsigned int down = r - table[i - 1];
            return up <= down ? mhz + up : mhz - down;
        }
    }
    return mhz;
}

void System::startGetMHZ() {
    gMhzStartTicks = getRDTSC();
    gMhzStartMs = getMilliseconds();
}

unsigned int System::getMHZ() {
    // The time-stamp counter runs on while the processor waits: the wait sleeps through all but
    // its last milliseconds and spins on the millisecond clock only for those, so that it ends as
    // exactly as a busy wait while leaving the processor to others.
    uint32_t elapsed = 0;
    // Unsigned subtraction keeps elapsed right even when the millisecond count wraps between the
    // two readings.
    while ((elapsed = getMilliseconds() - gMhzStartMs) < 500) {
        // The test keeps 498 - elapsed from wrapping below zero. At 100 ms elapsed the wait is
        // 0.398 seconds.
        if (elapsed < 498) zarn::monotonicClock().pass((498 - elapsed) / 1000.0);
    }
    uint64_t ticks = getRDTSC() - gMhzStartTicks;
    uint32_t micro = elapsed * 1000u;
    // Ticks per microsecond are megahertz: 1,200,000,000 ticks in 500 ms give 1,200,000,000 /
    // 500,000 = 2400. The loop above guarantees at least 500 ms, so the divisor is not zero.
    int64_t mhz = static_cast<int64_t>(ticks) / static_cast<int64_t>(micro);
    return roundMHZ(static_cast<unsigned int>(mhz));
}

// The first call blocks until about half a second after its start; later ones return at once. The
// result is true even for an unrecognised vendor, whose name, features and family fields keep
// their initial values.
bool System::getInfo() {
    if (m_CPUGotInfo) return true;
    m_CPUGotInfo = true;
    // Started before the identification, so that the time spent there counts towards the half
    // second getMHZ waits for.
    startGetMHZ();
    std::memset(m_ProcVendorString, 0, sizeof m_ProcVendorString);
    getCPUIDString(0, m_ProcVendorString);
    if (std::memcmp(m_ProcVendorString, "GenuineIntel", 12) == 0) {
        m_CPU_Features = getCPUID_EDX(1);
        unsigned int s = getCPUID_EAX(1);
        // The signature 0xF29 gives type 0, family 15, model 2 and extended family 0, which
        // getIntelProcName turns into "Pentium(R) 4".
        m_ProcType = static_cast<int>((s >> 12) & 3);
        m_ProcFamily = static_cast<int>((s >> 8) & 0xF);
        m_ProcModel = static_cast<int>((s >> 4) & 0xF);
        m_ProcFamilyEx = static_cast<int>((s >> 20) & 0xFF);
        // Must follow the four fields above, since the name is chosen from them.
        std::snprintf(m_ProcName, sizeof m_ProcName, "%s", getIntelProcName());
    } else if (std::memcmp(m_ProcVendorString, "AuthenticAMD", 12) == 0) {
        // When this leaf answers 0, the features come from leaf 1 and the name stays empty.
        if (getCPUID_EAX(0x80000000u) != 0) {
            m_CPU_Features = getCPUID_EDX(0x80000001u);
            // The three leaves hold consecutive pieces of the name, filling bytes 0 to 47; the
            // terminator goes behind them.
            getCPUIDStringAMD(0x80000002u, m_ProcName);
            getCPUIDStringAMD(0x80000003u, m_ProcName + 16);
            getCPUIDStringAMD(0x80000004u, m_ProcName + 32);
            m_ProcName[48] = '\0';
        } else {
            m_CPU_Features = getCPUID_EDX(1);
        }
        unsigned int s = getCPUID_EAX(1);
        m_ProcType = static_cast<int>((s >> 12) & 3);
        m_ProcFamily = static_cast<int>((s >> 8) & 0xF);
        m_ProcModel = static_cast<int>((s >> 4) & 0xF);
    }
    m_CPU_MHZ = getMHZ();
    return true;
}

// Looks only at the fields getInfo has stored. A model without an entry leaves its case by break
// and ends at the common "Unknown processor"; the extended family matters for family 15 alone.
const char* System::getIntelProcName() {
    switch (m_ProcFamily) {
        case 4:
            if (m_ProcModel == 4) return "486(TM) SL";
            if (m_ProcModel == 7) return "Write-Back Enhanced DX2(TM)";
            if (m_ProcModel == 8) return "DX4(TM)";
            break;
        case 5:
            if (m_ProcModel == 1 || m_ProcModel == 2 || m_ProcModel == 3)
                return m_ProcType == 1 ? "Pentium(R) OverDrive(R)" : "Pentium(R)";
            if (m_ProcModel == 4) return "Pentium(R)";
            break;
        case 6:
            if (m_ProcModel == 1) return "Pentium(R) Pro";
            if (m_ProcModel == 3 || m_ProcModel == 5) return "Pentium(R) II";
            if (m_ProcModel == 6) return "Celeron(TM)";
            if (m_ProcModel == 7 || m_ProcModel == 8) return "Pentium(R) III";
            if (m_ProcModel == 10) return "Pentium(R) III Xeon";
            break;
        case 15:
            if ((m_ProcModel == 0 || m_ProcModel == 2) && m_ProcFamilyEx == 0) return "Pentium(R) 4";
            break;
        default: break;
    }
    return "Unknown processor";
}

void System::printCPUInfo() {
    zarn::formatLog("CPU Information:");
    zarn::formatLog("CPU Vendor: %s", m_ProcVendorString);
    const char* suffix = "";
    // Only the first match is logged, so the order matters: a processor with SSE2 normally reports
    // SSE and MMX too, and testing those first would hide it.
    if ((m_CPU_Features & 0x80000000u) && (m_CPU_Features & 0x40000000u))
        suffix = "with 3DNow";
    else if (m_CPU_Features & 0x04000000u)
        suffix = "with SSE2";
    else if (m_CPU_Features & 0x02000000u)
        suffix = "with SSE";
    else if (m_CPU_Features & 0x00800000u)
        suffix = "with MMX";
    zarn::formatLog("System Processor: %s %i Mhz %s\n", m_ProcName, static_cast<int>(m_CPU_MHZ), suffix);
}

// Each call also records the current frame time, so calling it twice in one frame counts that
// frame twice. Returns 0 without a Setup object or when the history is shorter than its stated
// size.
float RenderSetup::getAverageFps() {
    Setup* s = setup;
    if (s == nullptr || s->mFpsHistorySize <= 0 || s->mFpsHistory.size() < static_cast<size_t>(s->mFpsHistorySize))
        return 0.0f;
    s->mFpsHistory[static_cast<size_t>(s->mFpsHistoryIndex)] = s->mFrameTime;
    // The index wraps at the history size, so the next call overwrites the oldest entry.
    if (++s->mFpsHistoryIndex == s->mFpsHistorySize) s->mFpsHistoryIndex = 0;
    float sum = 0.0f;
    for (int i = 0; i < s->mFpsHistorySize; ++i) sum += s->mFpsHistory[static_cast<size_t>(i)];
    // The reciprocal of the mean frame time: four entries of 0.02 sum to 0.08, average 0.02 and
    // give 50.
    return 1.0f / (sum / static_cast<float>(s->mFpsHistorySize));
}

}  // namespace vosk::qv
