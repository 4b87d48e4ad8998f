#pragma once
// How the game server reads an address it is asked to ban.
#include <string>

namespace vosk::qv {

// An address as the ban list takes it: four dotted decimal numbers of 0 to 255, written as the
// transport writes them, and a port (a connection's address as the transport gives it) left out,
// since a ban holds for the whole address. Empty for any other text: no host name is looked up,
// and no shorter or other spelling stands for an address of its own.
std::string bannableHost(const std::string& text);

}  // namespace vosk::qv
