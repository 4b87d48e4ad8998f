#pragma once
// The lip-sync lines of the local radio messages (29 to 54, without 33 to 35 and 50): one line of
// mouth-shape symbols per message and voice language. The soldier's animation state machine
// gives each symbol its face state; the tables attach no meaning to them.
#include <string>

namespace vosk::qv::menu {

// Each returns the line of the message in its language; a message without a line writes
// "Unknown local message!" on the warning channel and gives the empty line.
std::string getUsEnglishLipSync(int message);
std::string getEnglishLipSync(int message);
std::string getRussianLipSync(int message);
std::string getGermanLipSync(int message);
std::string getJapaneseLipSync(int message);

// The line of the language named exactly ("UsEnglish", "English", "Russian", "German",
// "Japanese", letter case counting); any other name speaks US English.
std::string getLipSync(std::string language, int message);

}  // namespace vosk::qv::menu
