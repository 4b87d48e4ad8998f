#pragma once
// The AI's template registries: AI templates, their plug-ins, weapon templates and kit templates,
// each by exact, case-sensitive name (listings in byte order), with one active template that the
// script commands edit, and the script file each template came from, which the used-template save
// copies. Each is a singleton that the AI module makes and resets; the object side reaches the
// look-ups through `TemplateLookup<T>::instance` and virtual calls only (AI/TemplateLookup.h), the
// AI and weapon templates as their makers (AIKnowledge/AIObjectMaker.h).
#include <array>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "AI/TemplateLookup.h"
#include "AIKnowledge/Knowledge/AITemplates.h"

namespace vosk::qv {
enum KitType : int;
}

namespace vosk::qv::ai {

// The registry every manager is made of. `what` names the kind in the not-found warning
// ("Template", "TemplatePlugIn").
template <class T>
class TemplateRegistry {
public:
    explicit TemplateRegistry(const char* what) : mWhat(what) {}

    // The look-ups and the file listing are defined here: the compiler may inline a manager's
    // override into a lower library's call through the face, which must then need no symbol of
    // the AI.
    T* find(const std::string& name) const {
        auto it = mNames.find(name);
        return it != mNames.end() ? it->second.get() : nullptr;
    }
    std::shared_ptr<T> findShared(const std::string& name) const {
        auto it = mNames.find(name);
        return it != mNames.end() ? it->second : nullptr;
    }
    bool contains(const std::string& name) const { return mNames.count(name) != 0; }
    using Slot = typename std::map<std::string, std::shared_ptr<T>>::iterator;
    // Where the template of the name is filed or would be; `filed` tells which.
    Slot slotOf(const std::string& name, bool& filed) {
        const Slot slot = mNames.lower_bound(name);
        filed = slot != mNames.end() && slot->first == name;
        return slot;
    }
    // Registers the template under a name not filed yet (at its slot, taken since with nothing
    // registered or forgotten), makes it active and records the main console's working file for
    // it when there is one.
    void add(Slot slot, const std::string& name, std::shared_ptr<T> made);
    // The named template becomes active; an unknown name leaves none active, with a warning.
    void setActive(const std::string& name);
    void clearActive() {
        mActive.clear();
        mActiveTemplate = nullptr;
    }
    std::string getActive() const { return mActiveTemplate != nullptr ? mActive : std::string(); }
    T* getActiveTemplate() const { return mActiveTemplate; }
    void getAllUsedTemplates(std::list<T*>& templates) const;
    // The file recorded for the template; the assertion of `line` and `message` without one.
    std::string getWorkingFileAndPath(const T* made, const char* path, int line, const char* message) const;
    void getAllUsedTemplateFiles(std::list<std::string>& files) const {
        std::set<std::string> distinct;
        for (const auto& [made, file] : mFiles) distinct.insert(file);
        files.insert(files.end(), distinct.begin(), distinct.end());
    }
    void reset();
    const std::map<std::string, std::shared_ptr<T>>& names() const { return mNames; }

private:
    const char* mWhat;
    std::map<std::string, std::shared_ptr<T>> mNames;
    std::string mActive;
    // The template registered under mActive, null for none: the commands of the active template
    // ask for it on every line.
    T* mActiveTemplate = nullptr;
    std::map<const T*, std::string> mFiles;
};

class AITemplateManager {
public:
    AITemplateManager();
    virtual ~AITemplateManager();
    AITemplateManager(const AITemplateManager&) = delete;
    AITemplateManager& operator=(const AITemplateManager&) = delete;

    std::string create(const std::string& name);
    // Adds the registered plug-in of that name to the active template.
    std::string addPlugIn(const std::string& plugInName);
    void setActive(const std::string& name) { mRegistry.setActive(name); }
    std::string getActive() const { return mRegistry.getActive(); }
    AITemplate* getActiveTemplate() const { return mRegistry.getActiveTemplate(); }
    AITemplate* getTemplate(const std::string& name) { return mRegistry.find(name); }
    void getAllUsedTemplates(std::list<AITemplate*>& templates) const { mRegistry.getAllUsedTemplates(templates); }
    std::string getWorkingFileAndPath(const AITemplate* made) const;
    void getAllUsedTemplateFiles(std::list<std::string>& files) const { mRegistry.getAllUsedTemplateFiles(files); }
    virtual void reset() { mRegistry.reset(); }

    static AITemplateManager* getInstance() { return m_instance; }
    inline static AITemplateManager* m_instance = nullptr;

private:
    // The world objects' face of the registry: each template as its maker.
    struct Makers final : TemplateLookup<AIObjectMaker> {
        explicit Makers(const TemplateRegistry<AITemplate>* registry) : registry(registry) {}
        AIObjectMaker* getTemplate(const std::string& name) override {
            AITemplate* found = registry->find(name);
            return found != nullptr ? found->getMaker() : nullptr;
        }
        void getAllUsedTemplateFiles(std::list<std::string>& files) const override {
            registry->getAllUsedTemplateFiles(files);
        }
        const TemplateRegistry<AITemplate>* registry;
    };
    TemplateRegistry<AITemplate> mRegistry{"Template"};
    Makers mMakers{&mRegistry};
};

class AITemplatePlugInManager : public TemplateLookup<AITemplatePlugIn> {
public:
    AITemplatePlugInManager();
    virtual ~AITemplatePlugInManager();
    AITemplatePlugInManager(const AITemplatePlugInManager&) = delete;
    AITemplatePlugInManager& operator=(const AITemplatePlugInManager&) = delete;

    // The kind first: "Cover", "Mobile", "Physical", "Armament", "Unit", "ControlInfo",
    // "ControlInfo3d", exactly.
    std::string create(const std::string& kind, const std::string& name);
    void setActive(const std::string& name) { mRegistry.setActive(name); }
    std::string getActive() const { return mRegistry.getActive(); }
    AITemplatePlugIn* getActiveTemplatePlugIn() const { return mRegistry.getActiveTemplate(); }
    AITemplatePlugIn* getTemplatePlugIn(const std::string& name) { return mRegistry.find(name); }
    AITemplatePlugIn* getTemplate(const std::string& name) override;
    // The registry's share of the plug-in, which a template that takes it shares.
    std::shared_ptr<AITemplatePlugIn> getSharedTemplatePlugIn(const std::string& name) const {
        return mRegistry.findShared(name);
    }
    void getAllUsedTemplates(std::list<AITemplatePlugIn*>& plugIns) const { mRegistry.getAllUsedTemplates(plugIns); }
    std::string getWorkingFileAndPath(const AITemplatePlugIn* made) const;
    void getAllUsedTemplateFiles(std::list<std::string>& files) const override;
    // Forgets every plug-in; one that a template holds lives on with the template.
    virtual void reset() { mRegistry.reset(); }

    static AITemplatePlugInManager* getInstance() { return m_instance; }
    inline static AITemplatePlugInManager* m_instance = nullptr;

private:
    TemplateRegistry<AITemplatePlugIn> mRegistry{"TemplatePlugIn"};
};

class WeaponTemplateManager : public TemplateLookup<AIWeaponMaker> {
public:
    // Every template it makes has `strengths` strength entries.
    explicit WeaponTemplateManager(int strengths);
    virtual ~WeaponTemplateManager();
    WeaponTemplateManager(const WeaponTemplateManager&) = delete;
    WeaponTemplateManager& operator=(const WeaponTemplateManager&) = delete;

    std::string create(const std::string& name);
    void setActive(const std::string& name) { mRegistry.setActive(name); }
    std::string getActive() const { return mRegistry.getActive(); }
    WeaponTemplate* getActiveTemplate() const { return mRegistry.getActiveTemplate(); }
    WeaponTemplate* getTemplate(const std::string& name) override;
    void getAllUsedTemplates(std::list<WeaponTemplate*>& templates) const { mRegistry.getAllUsedTemplates(templates); }
    std::string getWorkingFileAndPath(const WeaponTemplate* made) const;
    void getAllUsedTemplateFiles(std::list<std::string>& files) const override;
    virtual void reset() { mRegistry.reset(); }
    int getNStrengths() const { return mStrengths; }

    static WeaponTemplateManager* getInstance() { return m_instance; }
    inline static WeaponTemplateManager* m_instance = nullptr;

private:
    TemplateRegistry<WeaponTemplate> mRegistry{"Template"};
    int mStrengths;
};

class KitTemplateManager : public TemplateLookup<KitTemplate>, public KitTemplateByType {
public:
    static constexpr int kKitTypes = 5;

    KitTemplateManager();
    virtual ~KitTemplateManager();
    KitTemplateManager(const KitTemplateManager&) = delete;
    KitTemplateManager& operator=(const KitTemplateManager&) = delete;

    std::string create(const std::string& name, KitType type);
    void setActive(const std::string& name) { mRegistry.setActive(name); }
    std::string getActive() const { return mRegistry.getActive(); }
    KitTemplate* getActiveTemplate() const { return mRegistry.getActiveTemplate(); }
    KitTemplate* getTemplate(const std::string& name) override;
    // The kit template of that type made last; null for 5 (no kit) and types without one.
    KitTemplate* getTemplate(KitType type) override;
    const std::array<KitTemplate*, kKitTypes>& getAllTemplates() const { return mByType; }
    void getAllUsedTemplates(std::list<KitTemplate*>& templates) const { mRegistry.getAllUsedTemplates(templates); }
    std::string getWorkingFileAndPath(const KitTemplate* made) const;
    void getAllUsedTemplateFiles(std::list<std::string>& files) const override;
    virtual void reset();

    static KitTemplateManager* getInstance() { return m_instance; }
    inline static KitTemplateManager* m_instance = nullptr;

private:
    TemplateRegistry<KitTemplate> mRegistry{"Template"};
    std::array<KitTemplate*, kKitTypes> mByType{};
};

}  // namespace vosk::qv::ai
