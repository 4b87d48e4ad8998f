#pragma once
// Operating-system services of the game layer: exact time, sleep, memory queries and the
// identification of the processor.
#include <cstdint>

namespace vosk::qv {

class System {
public:
    static void resetExactTime();
    static float getExactTime();
    static void sleep(int milliseconds);

    static void initProcessMemory() {}
    static void closeProcessMemory() {}
    static void getMemUsage(unsigned int& a, unsigned int& b);
    static void getMemUsageEx(unsigned int& a, unsigned int& b, unsigned int& c, unsigned int& d, unsigned int& e);

    static unsigned int getCPUID_EAX(unsigned int leaf);
    static unsigned int getCPUID_EDX(unsigned int leaf);
    static unsigned int getCPUIDString(unsigned int leaf, char* out);
    static unsigned int getCPUIDStringAMD(unsigned int leaf, char* out);
    static uint64_t getRDTSC();
    static unsigned int getRDTSCOverHead();

    static void startGetMHZ();
    static unsigned int getMHZ();
    static bool getInfo();
    static const char* getIntelProcName();
    static void printCPUInfo();

    static bool m_CPUGotInfo;
    static char m_ProcVendorString[13];
    static char m_ProcName[49];
    static uint32_t m_CPU_Features;
    static int m_ProcType;
    static int m_ProcFamily;
    static int m_ProcModel;
    static int m_ProcFamilyEx;
    static uint32_t m_CPU_MHZ;
};

unsigned int roundMHZ(unsigned int mhz);

class RenderSetup {
public:
    // The average frame rate over the frame-time history of the Setup object.
    static float getAverageFps();
};

}  // namespace vosk::qv
