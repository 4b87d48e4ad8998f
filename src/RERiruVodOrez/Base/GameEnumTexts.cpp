// The game layer's enumerations as text, and the program's version.
#include <cstdio>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/Base/Game.h"

namespace vosk::qv {

namespace {

// Turns the game layer's enumerations into text and back, and builds the program's version string.
// Both kit operators search one word table; the first word of a row is the one written, so a
// written kit reads back as the same value. The three readers each take one word and then clear
// the stream's fail bit, so a missing word does not leave the stream failed.
struct KitWords {
    KitType kit;
    const char* words[3];
};

// The order in which a word is tried: medic first, then engineer, scout, AT and assault.
constexpr KitWords kKitWords[] = {
    {KTMedic, {"KTMedic", "Medic", "3"}},       {KTEngineer, {"KTEngineer", "Engineer", "4"}},
    {KTScout, {"KTScout", "Scout", "0"}},       {KTAT, {"KTAT", "AT", "2"}},
    {KTAssault, {"KTAssault", "Assault", "1"}},
};

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 3;
constexpr int kVersionRevision = 10;

}  // namespace

std::ostream& operator<<(std::ostream& out, GamePlayMode mode) {
    // A mode outside this range writes nothing, without a warning.
    if (mode >= GPM_CTF && mode <= GPM_COOP) out << gamePlayModeText(mode);
    return out;
}

std::ostream& operator<<(std::ostream& out, ConnectionType type) { return out << connectionTypeText(type); }

std::ostream& operator<<(std::ostream& out, KitType kit) {
    for (const KitWords& k : kKitWords)
        if (k.kit == kit) return out << k.words[0];
    zarn::streamWarning() << "Error: " << static_cast<int>(kit) << " is an unknown CompareSide";
    return out;
}

std::istream& operator>>(std::istream& in, GamePlayMode& mode) {
    std::string word;
    in >> word;
    mode = gamePlayModeFromText(word);
    // Only the fail bit goes; the end-of-file and bad bits stay for the caller to see.
    in.clear(in.rdstate() & ~std::ios::failbit);
    return in;
}

std::istream& operator>>(std::istream& in, ConnectionType& type) {
    std::string word;
    in >> word;
    type = connectionTypeFromText(word);
    in.clear(in.rdstate() & ~std::ios::failbit);
    return in;
}

std::istream& operator>>(std::istream& in, KitType& kit) {
    std::string word;
    in >> word;
    in.clear(in.rdstate() & ~std::ios::failbit);
    // The match is exact, case included: "Medic" and "3" give KTMedic, while "medic" falls through
    // to the warning and KTUnknown.
    for (const KitWords& k : kKitWords)
        for (const char* w : k.words)
            if (word == w) {
                kit = k.kit;
                return in;
            }
    zarn::streamWarning() << "Error: " << word << " is an unknown kittype.";
    kit = KTUnknown;
    return in;
}

std::string Game::versionNumber(int major, int minor, int revision) {
    // Revision 10 splits into 1 and 0, so 1, 3, 10 gives "v1.31"; revision 12 gives "v1.312".
    // Revision 5 gives "v1.305", its zero kept so that it differs from revision 50, "v1.35".
    int tens = revision / 10, units = revision % 10;
    char text[64];
    if (units != 0)
        std::snprintf(text, sizeof text, "v%d.%d%d%d", major, minor, tens, units);
    else if (tens != 0)
        std::snprintf(text, sizeof text, "v%d.%d%d", major, minor, tens);
    else
        std::snprintf(text, sizeof text, "v%d.%d", major, minor);
    return text;
}

std::string Game::getVersionNumber() { return versionNumber(kVersionMajor, kVersionMinor, kVersionRevision); }

const char* const qvVersion = "KORRIN (Ver:1/1)";

std::string Game::getFullVersion() { return "KORRIN " + getVersionNumber(); }

}  // namespace vosk::qv
