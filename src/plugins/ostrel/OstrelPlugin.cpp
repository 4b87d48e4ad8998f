// The entry points of "Ostrel.so".
#include "plugins/ostrel/Ostrel.h"

KORRIN_PLUGIN_EXPORT vosk::matchmaking::IHostService* CreateHostClass(std::string name,
                                                                      vosk::matchmaking::HostMatchmaking* host,
                                                                      std::string address, unsigned int port) {
    return new vosk::matchmaking::ase::Ostrel(std::move(name), host, std::move(address), port);
}

KORRIN_PLUGIN_EXPORT void ReleaseHostClass(vosk::matchmaking::IHostService* service) {
    delete static_cast<vosk::matchmaking::ase::Ostrel*>(service);
}
