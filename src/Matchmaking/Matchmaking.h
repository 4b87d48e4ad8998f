#pragma once
// The common base of the two server-browser front ends (the host side, which reports this server,
// and the join side, which lists other servers). Each loaded plug-in service is kept in a
// ServiceContainer on the base's list; new containers go to the front and every walk starts there.
#include <string>

namespace vosk::matchmaking {

class HostMatchmaking;
class IHostService;
class IJoinService;
class IService;
class ServiceContainer;

class Matchmaking {
public:
    Matchmaking(bool host, std::string gameName, std::string engineName);
    // Destroys the containers from the first, each releasing its service and unloading its file.
    virtual ~Matchmaking();
    Matchmaking(const Matchmaking&) = delete;
    Matchmaking& operator=(const Matchmaking&) = delete;

    bool isHost() const { return mHost; }
    // Every container's update, from the first (the most recently added) to the last.
    void update();
    void setGameName(const std::string& name) { mGameName = name; }
    void setEngineName(const std::string& name) { mEngineName = name; }
    const std::string& getGameName() const { return mGameName; }
    const std::string& getEngineName() const { return mEngineName; }

    ServiceContainer* getFirstContainer() const { return mFirstContainer; }
    ServiceContainer* getLastContainer() const { return mLastContainer; }
    int getContainerCount() const { return mContainerCount; }

protected:
    void destroyContainers();

private:
    friend class ServiceContainer;

    ServiceContainer* mFirstContainer = nullptr;
    ServiceContainer* mLastContainer = nullptr;
    int mContainerCount = 0;
    std::string mGameName;
    std::string mEngineName;
    bool mHost;
};

// One loaded plug-in file and the service its factory made. A container whose file does not load,
// or lacks the factory, is destroyed again at once, so its owner's count is as before.
class ServiceContainer {
public:
    // Loads the file and makes the service through "CreateHostClass" (name, owner, address, port).
    // Null when the file or the factory is missing.
    static ServiceContainer* createHost(std::string name, HostMatchmaking* owner, std::string libraryPath,
                                        std::string address, unsigned int port);
    // The same through "CreateJoinClass" (name, owner).
    static ServiceContainer* createJoin(std::string name, Matchmaking* owner, std::string libraryPath);

    // The service's update.
    void update();

    ServiceContainer* getNext() const { return mNext; }
    ServiceContainer* getPrevious() const { return mPrevious; }
    const std::string& getName() const { return mName; }
    Matchmaking* getOwner() const { return mOwner; }
    IService* getService() const { return mService; }
    // The service as a reporting service; null on the join side.
    IHostService* getHostService() const;
    // The service as a join service; null on the host side.
    IJoinService* getJoinService() const;
    void* getLibrary() const { return mLibrary; }
    const std::string& getLibraryPath() const { return mLibraryPath; }

private:
    friend class Matchmaking;
    // Links the container in at the front of the owner's list and loads the file.
    ServiceContainer(std::string name, Matchmaking* owner, std::string libraryPath);
    // Unlinks the container, releases the service through the file's release function and unloads
    // the file.
    ~ServiceContainer();
    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;
    // The factory's address, or null when the file or the factory is missing.
    void* factory(const char* name) const;
    // The container when it holds a loaded file with its factory; otherwise it is destroyed.
    static ServiceContainer* keepIfMade(ServiceContainer* container, bool made);

    ServiceContainer* mNext = nullptr;
    ServiceContainer* mPrevious = nullptr;
    std::string mName;
    Matchmaking* mOwner;
    IService* mService = nullptr;
    void* mLibrary = nullptr;
    std::string mLibraryPath;
};

}  // namespace vosk::matchmaking
