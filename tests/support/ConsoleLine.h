#pragma once
// Runs one line on the main console as a typed command, and takes what the channels printed.
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "engine/console/Console.h"

namespace korrin_test {

// The line's answer.
inline std::string runLine(const std::string& line) {
    std::string result;
    vosk::zarn::io::mainConsole->executeLine(line + "\n", result, false, false, false, true, false);
    return result;
}

// What the channels wrote into `channels` so far, pending lines included; `channels` is emptied.
inline std::string takeChannelText(std::ostringstream& channels) {
    vosk::zarn::Debug::flushPending();
    std::string text = channels.str();
    channels.str("");
    return text;
}

}  // namespace korrin_test
