#pragma once
// The strategy debug switch ("aiStrategy.enableDebug"). The strategy manager sets it; while it is
// on, strategies, prerequisites and conditions print how they score, and the strategy choice why
// it chose.
namespace vosk::qv::ai {

class StrategyDebug {
public:
    static bool isEnabled() { return s_enabled; }
    static void setEnabled(bool on) { s_enabled = on; }

private:
    inline static bool s_enabled = false;
};

}  // namespace vosk::qv::ai
