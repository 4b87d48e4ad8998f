#pragma once
// The game layer's enumerations that settings scripts and commands name as text.
#include <string>

namespace vosk::qv {

enum GamePlayMode : int { GPM_CTF = 1, GPM_CQ = 2, GPM_TDM = 3, GPM_COOP = 4 };

enum ConnectionType : int {
    CTConnecting = 0,
    CTModem28Kbps = 1,
    CTModem56Kbps = 2,
    CTCable128Kbps = 3,
    CTCable256Kbps = 4,
    CTLanT1 = 5,
    CTNumTypes = 6
};

// "GPM_CQ" for 2 and for any value outside 1 to 4.
inline const char* gamePlayModeText(int mode) {
    switch (mode) {
        case GPM_CTF: return "GPM_CTF";
        case GPM_TDM: return "GPM_TDM";
        case GPM_COOP: return "GPM_COOP";
        default: return "GPM_CQ";
    }
}

// Exact case; any other word is GPM_CQ.
inline GamePlayMode gamePlayModeFromText(const std::string& text) {
    if (text == "GPM_CTF") return GPM_CTF;
    if (text == "GPM_TDM") return GPM_TDM;
    if (text == "GPM_COOP") return GPM_COOP;
    return GPM_CQ;
}

inline const char* connectionTypeText(int type) {
    static const char* const names[] = {"CTConnecting",   "CTModem28Kbps",  "CTModem56Kbps",
                                        "CTCable128Kbps", "CTCable256Kbps", "CTLanT1"};
    return type >= 0 && type < CTNumTypes ? names[type] : "CTNumTypes";
}

// Exact case; any other word is CTNumTypes.
inline ConnectionType connectionTypeFromText(const std::string& text) {
    for (int i = 0; i < CTNumTypes; ++i)
        if (text == connectionTypeText(i)) return static_cast<ConnectionType>(i);
    return CTNumTypes;
}

}  // namespace vosk::qv
