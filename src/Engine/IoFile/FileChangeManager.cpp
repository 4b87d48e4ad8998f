/*
 * Turns reports about folders into calls about single files, in two stages. addListener records a
 * file with its present write time and has its folder watched. onDirectoryChange only queues the
 * folder with a time stamp; update, which has to be called repeatedly, later picks a folder that
 * has stayed quiet and lets processFolder compare write times and call onFileChange. Listeners are
 * therefore called from inside update, not from the notifier's call.
 */
#include "Engine/IoFile/FileChangeManager.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/System.h"

namespace vosk::zarn::io {

namespace {
constexpr const char* kFileChangeSource = "Engine/IoFile/FileChangeManager";
constexpr size_t kMaxPending = 10;
}  // namespace

double FileChangeManager::now() const { return (m_clock != nullptr ? *m_clock : System::clock()).seconds(); }

FileChangeManager::~FileChangeManager() {
    for (auto& [folder, files] : m_listeners)
        for (File& f : files) f.listener->release();
}

IBase* FileChangeManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<FileChangeManager>(iid, outer); }

// IBase is reachable through both interfaces, so the cast must pick one; both ids in the first
// test give the same pointer. No reference is added for the caller.
IBase* FileChangeManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IFileChangeManager)
        return const_cast<IFileChangeManager*>(static_cast<const IFileChangeManager*>(this));
    if (iid == IID_IDirectoryChangeListener)
        return const_cast<IDirectoryChangeListener*>(static_cast<const IDirectoryChangeListener*>(this));
    return nullptr;
}

// Builds the key of m_listeners, without a trailing slash. The pop_back relies on fixPath leaving
// a separator at the end of a non-empty folder. processFolder trims its path the same way, or its
// lookup would miss.
std::string FileChangeManager::folderOf(const std::string& fileName) {
    std::string folder = extractFilePath(fileName, '/');
    fixPath(folder, '/');
    if (!folder.empty()) folder.pop_back();
    return folder;
}

// 0 stands for a file that cannot be found. A file that vanishes or appears thus counts as
// changed, since processFolder tests only for a different time, not a later one.
uint64_t FileChangeManager::currentTime(const std::string& fullName) {
    FileInfo info;
    if (fileManager == nullptr || !fileManager->getFileInfo(fullName, info)) return 0;
    return info.lastWriteTime;
}

bool FileChangeManager::addListener(IFileChangeListener* listener, const std::string& fileName, uint32_t flags) {
    if (listener == nullptr) {
        Debug::constdebug(DTAssert, kFileChangeSource, 31, "listener != __null");
        return false;
    }
    if (!m_enable) return false;
    std::string folder = folderOf(fileName);
    bool watched = false;
    // Each folder is registered with the notifier once, however many files in it are listened to.
    // The comparison ignores case, as the order of m_listeners does.
    for (const std::string& p : m_paths)
        if (equalsIgnoreCase(p, folder)) watched = true;
    if (!watched) {
        IFileSystem* base = fileManager ? fileManager->getBaseSystem() : nullptr;
        auto* notifier =
            base ? static_cast<IDirectoryChangeNotifier*>(base->queryInterface(IID_IDirectoryChangeNotifier)) : nullptr;
        if (notifier == nullptr || !notifier->addListener(this, folder, false, 16)) return false;
        m_paths.push_back(folder);
    }
    File record;
    record.listener = listener;
    record.name = extractFileName(fileName);
    record.flags = flags;
    // The time at registration is the baseline, so only later changes are reported. A file without
    // a folder gets no leading slash, matching the name processFolder builds.
    record.time = currentTime(folder.empty() ? record.name : folder + "/" + record.name);
    m_listeners[folder].push_back(record);
    // One reference is held per record, so the same listener registered twice holds two;
    // removeListener and the destructor give back one for each record.
    listener->addRef();
    m_listenersChanged = true;
    return true;
}

bool FileChangeManager::removeListener(IFileChangeListener* listener, const std::string& fileName) {
    if (listener == nullptr) {
        Debug::constdebug(DTAssert, kFileChangeSource, 62, "listener != __null");
        return false;
    }
    auto it = m_listeners.find(folderOf(fileName));
    if (it == m_listeners.end()) return false;
    std::string name = extractFileName(fileName);
    bool removed = false;
    auto& files = it->second;
    for (auto f = files.begin(); f != files.end();) {
        if (f->listener == listener && (fileName.empty() || equalsIgnoreCase(f->name, name))) {
            f = files.erase(f);
            listener->release();
            removed = true;
        } else {
            ++f;
        }
    }
    if (removed) m_listenersChanged = true;
    return removed;
}

void FileChangeManager::onDirectoryChange(const std::string& folder, bool, uint32_t) {
    if (m_dirChanges.size() > kMaxPending) return;
    double now = this->now();
    for (DirChange& change : m_dirChanges) {
        // A repeated report moves the stamp forward instead of adding an entry, so a folder that
        // keeps changing keeps waiting.
        if (equalsIgnoreCase(change.path, folder)) {
            change.time = now;
            return;
        }
    }
    m_dirChanges.push_back({folder, now});
}

void FileChangeManager::update() {
    if (!m_enable) return;
    double now = this->now();
    for (auto it = m_dirChanges.begin(); it != m_dirChanges.end(); ++it) {
        // With a delay of 0.1, a change at 5.00 reported again at 5.08 is still held at 5.12 and
        // is processed by an update at 5.20.
        if (it->time + m_delayTime < now) {
            // The path is copied because erase destroys the entry. Leaving after one folder also
            // avoids using the iterator again after listeners have run; other folders wait for the
            // next call.
            std::string folder = it->path;
            m_dirChanges.erase(it);
            processFolder(folder);
            return;
        }
    }
}

// A listener may add or remove registrations from inside onFileChange: the walk then starts
// again, and records already brought up to date are not reported twice.
void FileChangeManager::processFolder(const std::string& path) {
    std::string folder = getFixPath(path, '/');
    if (!folder.empty()) folder.pop_back();
    m_listenersChanged = false;
    bool restart = true;
    while (restart) {
        restart = false;
        auto it = m_listeners.find(folder);
        if (it == m_listeners.end()) return;
        for (size_t i = 0; i < it->second.size(); ++i) {
            File& f = it->second[i];
            std::string full = folder.empty() ? f.name : folder + "/" + f.name;
            uint64_t time = currentTime(full);
            if (time == f.time) continue;
            // Stored before the callback, so that a restarted walk finds this record up to date.
            // The listener and flags are copied for a related reason: the callback may change the
            // vector and leave f dangling.
            f.time = time;
            IFileChangeListener* listener = f.listener;
            uint32_t flags = f.flags;
            listener->addRef();  // stays alive even if it unregisters itself
            listener->onFileChange(full, flags);
            listener->release();
            if (m_listenersChanged) {
                m_listenersChanged = false;
                restart = true;
                break;
            }
        }
    }
}

}  // namespace vosk::zarn::io
