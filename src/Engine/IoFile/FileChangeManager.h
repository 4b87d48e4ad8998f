/*
 * Declares a manager that is both the listener of the directory notifier and the registry for file
 * listeners. Registrations are grouped by folder, and a separate queue holds the folders awaiting
 * a check; update links the two. Enabling has to come before registering.
 */
#pragma once
// Tells listeners when a watched file's last write time changed, once its folder stayed quiet
// for the delay time.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileChange.h"
#include "Engine/Io/FileSystem.h"

namespace vosk::zarn {
class Clock;
}

namespace vosk::zarn::io {

class FileChangeManager : public IFileChangeManager, public IDirectoryChangeListener, public RefCounted {
public:
    // One registration. The manager holds a reference to the listener for as long as the record
    // exists; name has no folder part, and time is the last write time seen, 0 if the file was not
    // found.
    struct File {
        IFileChangeListener* listener = nullptr;
        std::string name;
        uint32_t flags = 0;
        uint64_t time = 0;
    };
    // A folder waiting to be checked; time is the moment of its latest accepted report, in seconds
    // on the clock used by now.
    struct DirChange {
        std::string path;
        double time = 0;
    };

    FileChangeManager() = default;
    ~FileChangeManager() override;
    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return doAddRef(); }
    int32_t release() override { return doRelease(); }
    IBase* queryInterface(uint32_t iid) const override;

    bool addListener(IFileChangeListener* listener, const std::string& fileName, uint32_t flags) override;
    bool removeListener(IFileChangeListener* listener, const std::string& fileName) override;
    bool removeListener(IFileChangeListener* listener) override { return removeListener(listener, std::string()); }
    // Switching off keeps registrations and queued folders, and reports are still queued; update
    // just does nothing until it is switched on again.
    void setEnable(bool on) override { m_enable = on; }
    bool getEnable() override { return m_enable; }
    // Read at every update, so a new delay also applies to folders already waiting.
    void setDelayTime(float seconds) override { m_delayTime = seconds; }
    float getDelayTime() override { return m_delayTime; }
    void update() override;
    void onDirectoryChange(const std::string& folder, bool recursive, uint32_t flags) override;

    size_t pendingChanges() const { return m_dirChanges.size(); }
    // The clock that paces the delay: the one start-up hands to io::System unless one is set here.
    void setClock(const Clock& clock) { m_clock = &clock; }

private:
    double now() const;
    // Not owned: a clock set here must outlive its use.
    const Clock* m_clock = nullptr;
    static std::string folderOf(const std::string& fileName);
    static uint64_t currentTime(const std::string& fullName);
    void processFolder(const std::string& folder);

    std::map<std::string, std::vector<File>, LessIgnoreCase> m_listeners;
    std::vector<std::string> m_paths;
    // Tells processFolder that a callback altered the registrations, which makes its references
    // into the vectors unusable.
    bool m_listenersChanged = false;
    std::list<DirChange> m_dirChanges;
    float m_delayTime = 0.1f;
    bool m_enable = false;
};

}  // namespace vosk::zarn::io
