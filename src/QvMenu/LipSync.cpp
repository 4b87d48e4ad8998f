/*
 * Answers each lookup from one constant table with a row per message and a column per voice
 * language. The per-language functions fix the column and share lipSyncLine, which turns the
 * message number into a row and handles messages without a line. getLipSync only picks one of
 * those functions by name. No state is kept between calls, so they may come in any order.
 */
#include "QvMenu/LipSync.h"

#include "Engine/Core/Debug.h"

namespace vosk::qv::menu {

namespace {

// The values index the columns of kLipSyncLines, so their order must match the order of the
// strings in every row. LSCount gives the table its width and has to stay last.
enum LipSyncLanguage : int { LSUsEnglish = 0, LSEnglish, LSRussian, LSGerman, LSJapanese, LSCount };

// Message numbers become row numbers by subtracting this bound: 29 reads row 0 and 54 reads row
// 25, the last of 26.
constexpr int kFirstLocalMessage = 29;
constexpr int kLastLocalMessage = 54;

// Messages 29 to 54, one column per language; null where a message has no line.
constexpr const char* kLipSyncLines[kLastLocalMessage - kFirstLocalMessage + 1][LSCount] = {
    /* 29 */ {"i_eoimie", "ieoimie", "ieo_oime", "ieoi;mio-e", "ie;OOemi"},
    /* 30 */ {"iei", "ie_ie_", "ieo;io", "iEI", "oeOOIEIEM-"},
    /* 31 */ {"eoie", "oie", "ei", "Oie", "oe"},
    /* 32 */ {"eie", "o", "ie", "ei", "ei"},
    /* 33 */ {nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 34 */ {nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 35 */ {nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 36 */ {"eie", "ie", "oeI", "EI__ieiooe;_", "EI"},
    /* 37 */ {"IEO", "IEO", "iEO", "IO--IO", "IMO"},
    /* 38 */ {"O;ieo", "O;ieo", "EMIEO", "OMEIE", "EI"},
    /* 39 */ {"IE-OEIOOOOO;-", "IEOEIOOOOO;-", "IEOEIO", "IEO;-OEIO", "IEO;OI"},
    /* 40 */ {"MIMI", "MIMI", "MIMI", "Eim_;i_om_iioie_", "EMI"},
    /* 41 */ {"IOMOE", "IMOE", "OEIEI", "IEMIO", "IEO"},
    /* 42 */ {"IEIO", "IEO", "EIMEIOEO", "IOEI", "ieO"},
    /* 43 */ {"IOE", "oe", "IEOE", "IEOE", "imO"},
    /* 44 */ {"OE-I-OMIE", "oeiOMIE", "oeieMIo", "oeioMIE", "IMOEI"},
    /* 45 */ {"oeomIE", "oemie", "imeieoe", "Omi_eimin", "IEO;OEI"},
    /* 46 */ {"OEI", "OEI", "ioE", "IEOEE-", "IEO"},
    /* 47 */ {"ieoi", "ie_eoei", "ieo;miE", "IE-EOEIEII-", "IE-I"},
    /* 48 */ {"EOME", "EOME", "EIMO", "EOME", "IEOE"},
    /* 49 */ {"EMO-EMO;EMO", "eo", "eiO", "ei_EO", "EOI"},
    /* 50 */ {nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 51 */ {"ieoi", "im_eoieoe", "ieoi", "EOIOE", "IE-I"},
    /* 52 */ {"IOMOE", "IEOEO;-IMOE", "IOMOE", "IOE", "IEO-"},
    /* 53 */ {"IEIO", "IEO", "IEIO", "IOEI", "ieO-"},
    /* 54 */ {"MIMI", "MIMI", "MIMI", "MIMI", "EMI-"},
};

std::string lipSyncLine(LipSyncLanguage language, int message) {
    // The range is tested before the table is indexed, so 28 or 55 yields null instead of a read
    // outside the array.
    const char* line = message >= kFirstLocalMessage && message <= kLastLocalMessage
                           ? kLipSyncLines[message - kFirstLocalMessage][language]
                           : nullptr;
    // Null stands both for a number out of range and for a row without lines, such as 33. It must
    // be caught here because a std::string cannot be built from a null pointer.
    if (line == nullptr) {
        zarn::streamWarning() << "Unknown local message!";
        return std::string();
    }
    return line;
}

}  // namespace

std::string getUsEnglishLipSync(int message) { return lipSyncLine(LSUsEnglish, message); }
std::string getEnglishLipSync(int message) { return lipSyncLine(LSEnglish, message); }
std::string getRussianLipSync(int message) { return lipSyncLine(LSRussian, message); }
std::string getGermanLipSync(int message) { return lipSyncLine(LSGerman, message); }
std::string getJapaneseLipSync(int message) { return lipSyncLine(LSJapanese, message); }

std::string getLipSync(std::string language, int message) {
    if (language == "UsEnglish") return getUsEnglishLipSync(message);
    if (language == "English") return getEnglishLipSync(message);
    if (language == "Russian") return getRussianLipSync(message);
    if (language == "German") return getGermanLipSync(message);
    if (language == "Japanese") return getJapaneseLipSync(message);
    return getUsEnglishLipSync(message);
}

}  // namespace vosk::qv::menu
