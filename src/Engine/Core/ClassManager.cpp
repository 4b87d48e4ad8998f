/*
 * Registration appends a server's classes to one list and files its singletons by name; creation
 * searches that list from the front and calls the factory of the first match. Creating by
 * interface first turns the interface id into its default class id, then takes the same path.
 * Servers have to register before initSingletons builds the instances, and after that a change of
 * a singleton's class rebuilds it at once.
 */
#include "Engine/Core/ClassManager.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"

namespace vosk::zarn {

ClassManager* classManager = new ClassManager();

IBase* ClassManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<ClassManager>(iid, outer); }

IBase* ClassManager::queryInterface(uint32_t iid) const {
    // Both ids give the same pointer, and no reference is added here.
    if (iid == IID_IBase || iid == IID_IClassManager)
        return static_cast<IBase*>(static_cast<IClassManager*>(const_cast<ClassManager*>(this)));
    return nullptr;
}

ClassManager::~ClassManager() {
    // Servers go in reverse order of registration, singletons in reverse order of name, since the
    // map is sorted.
    for (auto it = mServers.rbegin(); it != mServers.rend(); ++it) (*it)->release();
    mServers.clear();
    for (auto it = mSingletons.rbegin(); it != mSingletons.rend(); ++it) {
        IBase** target = it->second.target;
        if (target && *target) {
            // The global is cleared before the release, so code that runs while the object dies
            // finds null there.
            IBase* obj = *target;
            *target = nullptr;
            obj->release();
        }
    }
}

std::string ClassManager::classNameOrUnknown(uint32_t cid) const {
    std::string name;
    // The cast prints ids from 0x80000000 up as negative numbers: 0xFFFFFFFF gives "Unknown ID
    // -1".
    if (!getClassName(cid, name)) name = formatString("Unknown ID %d", static_cast<int>(cid));
    return name;
}

void ClassManager::registerServer(IClassServer* server) {
    if (server == nullptr) return;
    mServers.push_back(server);
    server->addRef();

    std::vector<ClassRegInfo> classes;
    server->getClassList(classes);
    for (const ClassRegInfo& c : classes) {
        bool idTaken = false, nameTaken = false;
        for (const ClassInfo& k : mClasses) {
            if (k.classId == c.classId) idTaken = true;
            if (equalsIgnoreCase(k.className, c.className)) nameTaken = true;
        }
        // A duplicate is reported but still appended. Lookups stop at the first match, so after
        // "Foo" with id 5 and "foo" with id 9, the name finds 5, while id 9 still creates the
        // second class.
        if (idTaken) streamError() << "Duplicate registration of class id " << c.classId;
        if (nameTaken) streamError() << "Duplicate registration of class name \"" << c.className << "\"";
        mClasses.push_back(ClassInfo{c.create, c.classId, c.className, server});
    }

    // Singletons follow the classes so that the log line below can name a default class from this
    // same server.
    std::vector<SingletonRegInfo> singletons;
    server->getSingletonList(singletons);
    for (const SingletonRegInfo& s : singletons) {
        if (mSingletons.count(s.name))
            streamError() << "Singleton \"" << s.name << "\" allready exists in another module!";
        // Here a repeated name replaces the earlier entry, so the last registration wins, unlike
        // with classes.
        mSingletons[s.name] = SingletonInfo{s.target, s.interfaceId, s.defaultClassId};
        streamDebug() << "Singleton \"" << s.name << "\" in added (default class: \""
                      << classNameOrUnknown(s.defaultClassId) << "\")";
    }
}

void ClassManager::unregisterServer(IClassServer* server) {
    for (auto it = mServers.begin(); it != mServers.end(); ++it) {
        if (*it == server) {
            mServers.erase(it);
            server->release();
            return;
        }
    }
}

void ClassManager::setDefaultClass(uint32_t iid, uint32_t cid) { mDefaultClasses[iid] = cid; }

// When the interface has no default, cid keeps the caller's value.
bool ClassManager::getDefaultClass(uint32_t iid, uint32_t& cid) const {
    auto it = mDefaultClasses.find(iid);
    if (it == mDefaultClasses.end()) return false;
    cid = it->second;
    return true;
}

bool ClassManager::getClassName(uint32_t cid, std::string& name) const {
    for (const ClassInfo& k : mClasses) {
        if (k.classId == cid) {
            name = k.className;
            return true;
        }
    }
    return false;
}

bool ClassManager::getClassID(const std::string& name, uint32_t& cid) const {
    for (const ClassInfo& k : mClasses) {
        if (equalsIgnoreCase(k.className, name)) {
            cid = k.classId;
            return true;
        }
    }
    return false;
}

IBase* ClassManager::createInstance(uint32_t iid, IBase* outer) {
    uint32_t cid;
    if (!getDefaultClass(iid, cid)) return nullptr;
    return createInstance(cid, iid, outer);
}

IBase* ClassManager::createInstance(uint32_t cid, uint32_t iid, IBase* outer) {
    // The first match decides: without a factory it gives null, and no later duplicate is tried.
    for (const ClassInfo& k : mClasses)
        if (k.classId == cid) return k.create ? k.create(iid, outer) : nullptr;
    return nullptr;
}

IBase* ClassManager::createInstance(std::string name, uint32_t iid, IBase* outer) {
    for (const ClassInfo& k : mClasses)
        if (equalsIgnoreCase(k.className, name)) return k.create ? k.create(iid, outer) : nullptr;
    return nullptr;
}

// Drops the old instance before making the new one, so a failed creation leaves the global null,
// not on the old object.
void ClassManager::createSingleton(const std::string& name, SingletonInfo& info) {
    if (info.target == nullptr) return;
    if (*info.target) {
        IBase* old = *info.target;
        *info.target = nullptr;
        old->release();
    }
    *info.target = createInstance(info.classId, info.interfaceId, nullptr);
    std::string className = classNameOrUnknown(info.classId);
    if (*info.target)
        streamDebug() << "Singleton \"" << name << "\" was created using class: \"" << className << "\")";
    else
        streamWarning() << "Error creating singleton \"" << name << "\" using class \"" << className << "\"";
}

bool ClassManager::setSingletonClass(const std::string& name, uint32_t cid) {
    auto it = mSingletons.find(name);
    if (it == mSingletons.end()) return false;
    it->second.classId = cid;
    // Before initSingletons has finished, only the class id is stored.
    if (mSingletonsCreated) createSingleton(it->first, it->second);
    return true;
}

bool ClassManager::getSingletonClass(const std::string&, uint32_t&) const { return false; }

void ClassManager::initSingletons() {
    // The flag is set after the loop, so a class change made by a singleton under construction is
    // stored, and used if that name's turn is still to come.
    for (auto& [name, info] : mSingletons) createSingleton(name, info);
    mSingletonsCreated = true;
}

}  // namespace vosk::zarn
