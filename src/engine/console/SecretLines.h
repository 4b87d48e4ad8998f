#pragma once
// Console lines that carry secrets: the echo, the command history and the logs show such a line
// with its arguments masked.
#include <string>

namespace vosk::zarn::io {

// The line as it may be shown, stored or logged: the arguments of the commands that carry a
// password (the remote console and remote admin logins, the server password) become "***".
std::string lineWithoutSecrets(const std::string& line);

}  // namespace vosk::zarn::io
