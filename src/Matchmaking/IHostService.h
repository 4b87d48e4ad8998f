#pragma once
// The service of a reporting plug-in, as the host front end drives it, and the two functions every
// reporting plug-in file exports: "CreateHostClass" makes a service (stopped, never null) and
// "ReleaseHostClass" destroys one (stopping it first when started; null is ignored).
#include <string>

#include "Matchmaking/IService.h"

namespace vosk::matchmaking {

class HostMatchmaking;

class IHostService : public IService {
public:
    // Opens the protocol's sockets; ignored when started. A failure leaves the service stopped.
    virtual void start() = 0;
    // Closes the sockets (telling the master server first where the protocol can); ignored when stopped.
    virtual void stop() = 0;
    // Tells the master server that the reportable state changed, where the protocol can.
    virtual void stateChange() = 0;
    virtual bool active() const = 0;
    // Each refreshes the front end's matching list through its request operation; a plug-in may then
    // write the list into the reply buffer of `length` bytes.
    virtual void basicRequest(char* buffer, int length) = 0;
    virtual void infoRequest(char* buffer, int length) = 0;
    virtual void playersRequest(char* buffer, int length) = 0;  // the players and the teams list
    virtual void rulesRequest(char* buffer, int length) = 0;

protected:
    ~IHostService() = default;
};

// The types of the exported "CreateHostClass" and "ReleaseHostClass".
using CreateHostClassFunction = IHostService* (*)(std::string name, HostMatchmaking* host, std::string address,
                                                  unsigned int port);
using ReleaseHostClassFunction = void (*)(IHostService* service);

}  // namespace vosk::matchmaking

// A plug-in's definitions must match these declarations: the front end calls them through the types
// above.
KORRIN_PLUGIN_EXPORT vosk::matchmaking::IHostService* CreateHostClass(std::string name,
                                                                      vosk::matchmaking::HostMatchmaking* host,
                                                                      std::string address, unsigned int port);
KORRIN_PLUGIN_EXPORT void ReleaseHostClass(vosk::matchmaking::IHostService* service);
