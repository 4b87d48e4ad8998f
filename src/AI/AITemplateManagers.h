#pragma once
// The AI's template managers: AI, weapon and kit templates by name, and the AI template plug-ins.
// None exists on the server; each answers the script files its templates came from, which the
// used-template save copies (nothing until the AI builds them).
#include <list>
#include <string>

namespace vosk::qv {
enum KitType : int;
}

namespace vosk::qv::ai {

class AITemplate;
class WeaponTemplate;
class KitTemplate;

class AITemplateManager {
public:
    virtual AITemplate* getTemplate(const std::string& name) = 0;
    inline static AITemplateManager* m_instance = nullptr;
    // Appends the script file of every template in use.
    virtual void getAllUsedTemplateFiles(std::list<std::string>& files) { (void)files; }

protected:
    ~AITemplateManager() = default;
};

class WeaponTemplateManager {
public:
    virtual WeaponTemplate* getTemplate(const std::string& name) = 0;
    inline static WeaponTemplateManager* m_instance = nullptr;
    // Appends the script file of every template in use.
    virtual void getAllUsedTemplateFiles(std::list<std::string>& files) { (void)files; }

protected:
    ~WeaponTemplateManager() = default;
};

class KitTemplateManager {
public:
    virtual KitTemplate* getTemplate(const std::string& name) = 0;
    // The AI's record of a kit type; none in this base.
    virtual KitTemplate* getTemplate(KitType) { return nullptr; }
    inline static KitTemplateManager* m_instance = nullptr;
    // Appends the script file of every template in use.
    virtual void getAllUsedTemplateFiles(std::list<std::string>& files) { (void)files; }

protected:
    ~KitTemplateManager() = default;
};

class AITemplatePlugInManager {
public:
    inline static AITemplatePlugInManager* m_instance = nullptr;
    virtual void getAllUsedTemplateFiles(std::list<std::string>& files) { (void)files; }

protected:
    ~AITemplatePlugInManager() = default;
};

}  // namespace vosk::qv::ai
