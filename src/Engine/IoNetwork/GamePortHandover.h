#pragma once
// The game port's sockets handed from one run of the server to the run its restart executes, so
// that the port stays open, and stays the same port, across every restart; and the watch for
// sockets of other programs that join the game port.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vosk::network {

class UDPSocket;

// The environment variable that names the handed descriptors to the new run: "3,4" (the listening
// socket's, then the game data socket's, or the listening one's alone), with ":shared" after them
// when the run before had warned that another socket shares the port.
inline constexpr const char* kGamePortVariable = "KORRIN_GAME_PORT_SOCKETS";

// Whether the next shut-down of the game's transport keeps the game port's sockets open for the
// restart instead of closing them (the restart sets it before it shuts the engine down).
void setKeepGamePortAtShutDown(bool on);
bool keepsGamePortAtShutDown();

// Called by the transport's shut-down when it keeps them: the descriptors, listening socket first
// (in place of any kept before).
void keepGamePort(const std::vector<int>& descriptors, bool sharingWarned);
// The descriptors kept, which the restart leaves open.
const std::vector<int>& keptGamePort();
// Lets the kept descriptors live on in the program the restart executes and names them in its
// environment; false (the variable removed) when none are kept.
bool handGamePortToNextRun();

// Takes the descriptors the run before named in the environment, early in the start before the
// program opens anything of its own, and drops the variable. Keeps those that are bound IPv4 UDP
// sockets, closed at any later execution of a program; each named descriptor that is not one is
// left alone, with a warning.
void takeHandedGamePort();

// The handed sockets, adopted when they are bound to `address` ("host:port"; port 0: any port)
// as the game port's: the listening socket first, then the game data socket when two were handed.
// Empty, the handed ones closed, when none were handed or they do not fit. `sharingWarned` says
// whether the run before had warned that another socket shares the port.
std::vector<std::unique_ptr<UDPSocket>> adoptHandedGamePort(const std::string& address, bool& sharingWarned);

// How many sockets other than `own` are bound to the port of the first of `own` on its address
// (or where one of the two addresses is any address), as the system's socket diagnostics list the
// port's IPv4 UDP sockets (all at one moment); -1 where the system gives no such list, or one
// without all of `own`. `preferred` (when given) gets the addresses (network order) of those bound
// to a more specific address than `own`: the system hands such a socket the datagrams sent to its
// address, whatever the sockets of the port's group steer.
int otherSocketsOnPort(const std::vector<int>& own, std::vector<uint32_t>* preferred = nullptr);

// Looks now and then whether sockets other than the server's own share its game port (which
// only its user's programs can join, and only while two sockets of its own share it), and warns
// once, naming the port and what such a socket gets of the game's datagrams, when they do; again
// only after they have gone and others come.
class PortSharingWatch {
public:
    // Watches the port of `own` from transport time `now` (milliseconds) on, at once first.
    void start(const std::vector<int>& own, bool warned, uint32_t now);
    void stop() { mOwn.clear(); }
    // Looks when a look is due.
    void look(uint32_t now);
    bool warned() const { return mWarned; }

private:
    std::vector<int> mOwn;
    bool mWarned = false;
    uint32_t mNextLook = 0;
};

}  // namespace vosk::network
