/*
 * Keeps loaded plug-in files on their owner's list and passes the owner's update on to their
 * services. A container links itself in and loads its file when built; a factory looked up by name
 * in that file then makes the service. Destroying a container unlinks it, has the file release its
 * own service and unloads the file. The owner's host flag chooses the release function and the
 * interface the service is cast to, so it must agree with the factory used.
 */
#include "Matchmaking/Matchmaking.h"

#include <utility>

#include "Engine/Core/CoreModuleLibraries.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostService.h"
#include "Matchmaking/IJoinService.h"
#include "Matchmaking/LinkedList.h"

namespace vosk::matchmaking {

// ---- Matchmaking -----------------------------------------------------------------------------

Matchmaking::Matchmaking(bool host, std::string gameName, std::string engineName)
    : mGameName(std::move(gameName)), mEngineName(std::move(engineName)), mHost(host) {}

// The containers' destructors still read this object's list fields and host flag, so they have to
// run before those members go.
Matchmaking::~Matchmaking() { destroyContainers(); }

void Matchmaking::update() {
    for (ServiceContainer* container = mFirstContainer; container != nullptr; container = container->getNext())
        container->update();
}

// Each delete unlinks the container, which moves mFirstContainer on to the next one; that is what
// ends the loop. On an empty list nothing happens.
void Matchmaking::destroyContainers() {
    while (mFirstContainer != nullptr) delete mFirstContainer;
}

// ---- ServiceContainer ------------------------------------------------------------------------

ServiceContainer::ServiceContainer(std::string name, Matchmaking* owner, std::string libraryPath)
    : mName(std::move(name)), mOwner(owner), mLibraryPath(std::move(libraryPath)) {
    // Linking comes before loading and does not depend on it, so the destructor can unlink
    // unconditionally, even when the file did not load.
    list::linkAtFront(this, &ServiceContainer::mNext, &ServiceContainer::mPrevious, mOwner->mFirstContainer,
                      mOwner->mLastContainer, mOwner->mContainerCount);
    mLibrary = zarn::LoadLibrary(mLibraryPath.c_str());
}

ServiceContainer::~ServiceContainer() {
    list::unlink(this, &ServiceContainer::mNext, &ServiceContainer::mPrevious, mOwner->mFirstContainer,
                 mOwner->mLastContainer, mOwner->mContainerCount);
    if (mLibrary == nullptr) return;
    // The service must be released before the file is unloaded, because its code lives in that
    // file.
    if (mService != nullptr) {
        if (mOwner->isHost()) {
            auto release =
                reinterpret_cast<ReleaseHostClassFunction>(zarn::GetProcAddress(mLibrary, "ReleaseHostClass"));
            if (release != nullptr) release(static_cast<IHostService*>(mService));
        } else {
            auto release =
                reinterpret_cast<ReleaseJoinClassFunction>(zarn::GetProcAddress(mLibrary, "ReleaseJoinClass"));
            if (release != nullptr) release(static_cast<IJoinService*>(mService));
        }
    }
    zarn::FreeLibrary(mLibrary);
}

void* ServiceContainer::factory(const char* name) const {
    return mLibrary != nullptr ? zarn::GetProcAddress(mLibrary, name) : nullptr;
}

// The test is whether the factory was found, not what it returned: a factory that returns null
// leaves a container without a service, which update() skips.
ServiceContainer* ServiceContainer::keepIfMade(ServiceContainer* container, bool made) {
    if (made) return container;
    delete container;
    return nullptr;
}

ServiceContainer* ServiceContainer::createHost(std::string name, HostMatchmaking* owner, std::string libraryPath,
                                               std::string address, unsigned int port) {
    auto* container = new ServiceContainer(std::move(name), owner, std::move(libraryPath));
    auto create = reinterpret_cast<CreateHostClassFunction>(container->factory("CreateHostClass"));
    if (create != nullptr) container->mService = create(container->mName, owner, std::move(address), port);
    return keepIfMade(container, create != nullptr);
}

// The owner must be a join side one, since the destructor and getJoinService() go by its host flag
// and not by the factory that was called.
ServiceContainer* ServiceContainer::createJoin(std::string name, Matchmaking* owner, std::string libraryPath) {
    auto* container = new ServiceContainer(std::move(name), owner, std::move(libraryPath));
    auto create = reinterpret_cast<CreateJoinClassFunction>(container->factory("CreateJoinClass"));
    if (create != nullptr) container->mService = create(container->mName, owner);
    return keepIfMade(container, create != nullptr);
}

IHostService* ServiceContainer::getHostService() const {
    return mOwner->isHost() ? static_cast<IHostService*>(mService) : nullptr;
}

IJoinService* ServiceContainer::getJoinService() const {
    return mOwner->isHost() ? nullptr : static_cast<IJoinService*>(mService);
}

void ServiceContainer::update() {
    if (mService != nullptr) mService->update();
}

}  // namespace vosk::matchmaking
