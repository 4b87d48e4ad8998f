#pragma once
// The game layer's enumerations that settings scripts and commands name as text.
#include <istream>
#include <ostream>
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

enum KitType : int { KTScout = 0, KTAssault = 1, KTAT = 2, KTMedic = 3, KTEngineer = 4, KTUnknown = 5 };

// The texts of the three enumerations. A play mode outside 1 to 4 writes nothing; a connection
// type outside 0 to 5 writes "CTNumTypes"; a kit outside 0 to 4 writes nothing and warns. The
// readers take one word: an unknown word gives GPM_CQ, CTNumTypes, or KTUnknown with a warning;
// the stream never fails for it.
std::ostream& operator<<(std::ostream& out, GamePlayMode mode);
std::ostream& operator<<(std::ostream& out, ConnectionType type);
std::ostream& operator<<(std::ostream& out, KitType kit);
std::istream& operator>>(std::istream& in, GamePlayMode& mode);
std::istream& operator>>(std::istream& in, ConnectionType& type);
std::istream& operator>>(std::istream& in, KitType& kit);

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
