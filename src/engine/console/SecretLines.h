#pragma once
// Console lines that carry secrets: the echo, the command history and the logs show such a line
// with its arguments masked.
#include <string>

namespace vosk::zarn::io {

// The line as it may be shown, stored or logged: the arguments of the commands that carry a
// password (the remote console and remote admin logins, the server password) become "***".
std::string lineWithoutSecrets(const std::string& line);
// Each line of a text that may hold several (split at line feeds and carriage returns, which are
// kept) as lineWithoutSecrets shows it.
std::string linesWithoutSecrets(const std::string& text);
// The console's answer to the line as it may be shown: "***" for a nonempty answer of a command
// that carries a password (its getter answers the password), else linesWithoutSecrets of it.
std::string answerWithoutSecrets(const std::string& line, const std::string& answer);

}  // namespace vosk::zarn::io
