#include "Matchmaking/JoinMatchmaking.h"

#include <utility>

#include "Matchmaking/ServerData.h"

namespace vosk::matchmaking {

JoinMatchmaking::JoinMatchmaking(std::string gameName, std::string engineName)
    : Matchmaking(false, std::move(gameName), std::move(engineName)) {}

JoinMatchmaking::~JoinMatchmaking() {
    while (mFirstServer != nullptr) delete mFirstServer;
    mServerCount = 0;
}

}  // namespace vosk::matchmaking
