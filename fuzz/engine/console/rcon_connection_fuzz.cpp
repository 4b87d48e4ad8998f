// Arbitrary bytes from a remote console client, fed to a server connection over a socket pair.
// The first byte picks where the bytes start: 0 at the login, 1 after a correct login, 2 in the
// middle of a request. The second byte sets how many bytes arrive per poll, so fields split
// across polls are read as well.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "engine/console/RemoteConsole.h"
#include "engine/console/RemoteConsoleServices.h"
#include "engine/console/ServerService.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

class Echo : public ServerService {
public:
    Echo() : ServerService("Echo") {}
    bool handleMessage(std::list<std::string>& in, std::list<std::string>& out) override {
        out.insert(out.end(), in.begin(), in.end());
        return true;
    }
    bool handleMessage(std::list<std::string>&) override { return true; }
    bool getMessageToSend(std::list<std::string>&) override { return true; }
    bool handleUpdate() override { return true; }
};

std::string u32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = char(v >> (8 * i));
    return s;
}

void drain(int fd) {
    char buf[4096];
    while (::recv(fd, buf, sizeof(buf), MSG_DONTWAIT) > 0) {
    }
}

void sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) return;
        done += size_t(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str("");
    if (size < 2) return 0;
    const int start = data[0] % 3;
    size_t chunk = size_t(data[1] % 64) + 1;
    data += 2;
    size -= 2;
    // At most 16 polls an input: each costs a few system calls, and a long input in one-byte
    // pieces would spend its time in them. Fields still split across polls at any offset.
    constexpr size_t kMaxPolls = 16;
    chunk = std::max(chunk, (size + kMaxPolls - 1) / kMaxPolls);

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0) return 0;
    {
        Echo echo;
        ConsoleInfoServer info(nullptr, "ConsoleInfo");
        info.addMessageToSend("info");
        Server server(0, "user", "pass");
        server.addService(&echo);
        server.addService(&info);
        ServerConnection* c = server.adoptSocket(fds[0], 0);
        c->run();  // sends the challenge

        if (start > 0) {
            unsigned char challenge[10];
            if (::recv(fds[1], challenge, sizeof(challenge), MSG_DONTWAIT) == 10) {
                auto scramble = [&](std::string s) {
                    for (size_t i = 0; i < s.size(); ++i) s[i] = char(s[i] ^ challenge[i % 10]);
                    return s;
                };
                sendAll(fds[1], u32(4) + scramble("user") + u32(4) + scramble("pass"));
                if (start == 2) sendAll(fds[1], u32(3) + u32(4) + "Echo" + u32(3) + "ab");
            }
            for (int i = 0; i < 4 && !c->isClosed(); ++i) {
                c->run();
                drain(fds[1]);
            }
        }
        for (size_t at = 0; at < size && !c->isClosed(); at += chunk) {
            sendAll(fds[1], std::string(reinterpret_cast<const char*>(data + at), std::min(chunk, size - at)));
            c->run();
            info.handleUpdate();
        }
        // The replies to one input fit the socket's buffer many times over, so they are read only
        // now: a peer that closes with unread data would reset the connection instead.
        drain(fds[1]);
        ::close(fds[1]);  // the client goes away: the connection must close cleanly
        for (int i = 0; i < 3 && !c->isClosed(); ++i) c->run();
    }
    setChannelStream(nullptr);
    return 0;
}
