#pragma once
// The base interface of every plug-in service: the object a plug-in file's factory hands to the
// front end. Services are destroyed only by their own file's release function, never through this
// interface, so it has no virtual destructor.
#include <string>

namespace vosk::matchmaking {

class IService {
public:
    // The protocol's periodic work; nothing unless the service is started.
    virtual void update() = 0;
    // The service name given at creation (a copy).
    virtual std::string getName() = 0;

protected:
    ~IService() = default;
};

}  // namespace vosk::matchmaking

// What a plug-in file exports under its plain name: `KORRIN_PLUGIN_EXPORT IHostService*
// CreateHostClass(...)`. A plug-in is built with hidden symbols, so that two plug-ins loaded with
// global binding never take each other's functions; only these entry points are seen.
#define KORRIN_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
