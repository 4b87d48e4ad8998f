#include "engine/console/SecretLines.h"

#include <cctype>
#include <cstring>

namespace vosk::zarn::io {

namespace {

// Whether the first word [start, end) of the line ends, ignoring case, in the command name, either
// as the whole word or after the object name's dot.
bool namesCommand(const std::string& line, size_t start, size_t end, const char* command) {
    const size_t length = std::strlen(command);
    if (end - start < length) return false;
    const size_t from = end - length;
    if (from != start && line[from - 1] != '.') return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(line[from + i])) != command[i]) return false;
    return true;
}

// The end of the line's first word when that word names a command that carries a password, else npos.
size_t secretCommandEnd(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return std::string::npos;
    const size_t end = line.find_first_of(" \t\r\n", start);
    const size_t wordEnd = end == std::string::npos ? line.size() : end;
    static const char* const secretCommands[] = {"enableremoteconsole", "enableremoteadmin", "serverpassword",
                                                 "setserverpassword"};
    for (const char* secret : secretCommands)
        if (namesCommand(line, start, wordEnd, secret)) return wordEnd;
    return std::string::npos;
}

}  // namespace

std::string lineWithoutSecrets(const std::string& line) {
    const size_t wordEnd = secretCommandEnd(line);
    if (wordEnd == std::string::npos) return line;
    const bool hasArgs = line.find_first_not_of(" \t\r\n", wordEnd) != std::string::npos;
    return line.substr(0, wordEnd) + (hasArgs ? " ***" : "");
}

std::string answerWithoutSecrets(const std::string& line, const std::string& answer) {
    if (answer.empty() || secretCommandEnd(line) == std::string::npos) return linesWithoutSecrets(answer);
    return "***";
}

std::string linesWithoutSecrets(const std::string& text) {
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find_first_of("\r\n", from);
        out += lineWithoutSecrets(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) return out;
        out += text[end];
        from = end + 1;
    }
}

}  // namespace vosk::zarn::io
