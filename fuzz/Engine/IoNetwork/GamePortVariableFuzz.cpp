// Reads arbitrary bytes (up to the first zero byte) as the environment variable in which a restart
// names the game port's sockets, beside a pair of real sockets sharing a port that the text may
// name: what is taken must be a bound UDP socket, nothing else may be closed, and what is adopted
// must be bound where the game port is wanted.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/GamePortHandover.h"
#include "Engine/IoNetwork/UDPSocket.h"

using vosk::network::UDPSocket;

namespace {

// The pair as the server opens it, opened again when an input's unfit hand-over closed it.
struct SharedPair {
    UDPSocket listening, gameData;
    void open() {
        if (fcntl(listening.getDescriptor(), F_GETFD) != -1 && fcntl(gameData.getDescriptor(), F_GETFD) != -1) return;
        listening.release();
        gameData.release();
        if (!listening.listen("127.0.0.1:0", false) || !listening.shareByKind(gameData, 2, 0x10)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static SharedPair pair;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");
    pair.open();
    // A descriptor that is no socket, which must stay open whatever the text names.
    static const int standIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const std::string text(reinterpret_cast<const char*>(data), size);
    setenv(vosk::network::kGamePortVariable, text.c_str(), 1);
    vosk::network::takeHandedGamePort();
    if (std::getenv(vosk::network::kGamePortVariable) != nullptr) std::abort();
    const uint16_t port = pair.listening.getLocalPort();
    bool warned = false;
    std::vector<std::unique_ptr<UDPSocket>> adopted =
        vosk::network::adoptHandedGamePort("127.0.0.1:" + std::to_string(port), warned);
    if (adopted.size() > 2 || fcntl(standIn, F_GETFD) == -1) std::abort();
    // The pair stays the test's own: what was adopted is given back.
    for (std::unique_ptr<UDPSocket>& socket : adopted)
        if (socket->getLocalPort() != port || socket->release() < 0) std::abort();
    if (!vosk::network::adoptHandedGamePort("127.0.0.1:0", warned).empty()) std::abort();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
