#pragma once
// The AI's template managers: AI, weapon and kit templates by name. None exists on the server.
#include <string>

namespace vosk::qv::ai {

class AITemplate;
class WeaponTemplate;
class KitTemplate;

class AITemplateManager {
public:
    virtual AITemplate* getTemplate(const std::string& name) = 0;
    inline static AITemplateManager* m_instance = nullptr;

protected:
    ~AITemplateManager() = default;
};

class WeaponTemplateManager {
public:
    virtual WeaponTemplate* getTemplate(const std::string& name) = 0;
    inline static WeaponTemplateManager* m_instance = nullptr;

protected:
    ~WeaponTemplateManager() = default;
};

class KitTemplateManager {
public:
    virtual KitTemplate* getTemplate(const std::string& name) = 0;
    inline static KitTemplateManager* m_instance = nullptr;

protected:
    ~KitTemplateManager() = default;
};

}  // namespace vosk::qv::ai
