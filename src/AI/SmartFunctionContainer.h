#pragma once
// The container of the console's read-only queries on the running AI (the bots and what they do,
// each side's strategic state). The AI module makes it once, at start-up; neither "AI.kill" nor
// "AI.reset" touches it. It holds no data: its queries come with the bots and the strategic AI.
namespace vosk::qv::ai {

class SmartFunctionContainer {
public:
    SmartFunctionContainer() { m_instance = this; }
    ~SmartFunctionContainer() {
        if (m_instance == this) m_instance = nullptr;
    }
    SmartFunctionContainer(const SmartFunctionContainer&) = delete;
    SmartFunctionContainer& operator=(const SmartFunctionContainer&) = delete;

    static SmartFunctionContainer* getInstance() { return m_instance; }
    // The one container; null before the AI module made it.
    inline static SmartFunctionContainer* m_instance = nullptr;
};

}  // namespace vosk::qv::ai
