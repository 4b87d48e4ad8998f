#include "engine/console/SecretLines.h"

#include "Engine/Core/StringUtils.h"

namespace vosk::zarn::io {

std::string lineWithoutSecrets(const std::string& line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return line;
    size_t end = line.find_first_of(" \t\r\n", start);
    const std::string lower =
        getLowerCase(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    static const char* const secretCommands[] = {"enableremoteconsole", "enableremoteadmin", "serverpassword",
                                                 "setserverpassword"};
    for (const char* secret : secretCommands) {
        const std::string s(secret);
        // The method name, after the object name and its dot.
        if (lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0 &&
            (lower.size() == s.size() || lower[lower.size() - s.size() - 1] == '.')) {
            bool hasArgs = end != std::string::npos && line.find_first_not_of(" \t\r\n", end) != std::string::npos;
            return line.substr(0, end == std::string::npos ? line.size() : end) + (hasArgs ? " ***" : "");
        }
    }
    return line;
}

}  // namespace vosk::zarn::io
