#pragma once
// What the world objects and the used-template save ask of the AI's template registries. It is
// header-only and knows no registry: the lower libraries call it through `instance` and virtual
// calls without needing a symbol of the AI, and no registry's inline code can be compiled into
// them in their place.
#include <list>
#include <string>

namespace vosk::qv {
enum KitType : int;
}

namespace vosk::qv::ai {

class AIKitFiller;
// The registries' kinds that have no maker face (AIKnowledge/AIObjectMaker.h).
class AITemplatePlugIn;
class KitTemplate;

template <class T>
class TemplateLookup {
public:
    using TemplateType = T;
    // The template of that exact name, or null; prints nothing.
    virtual T* getTemplate(const std::string& name) = 0;
    // Appends the distinct script files of all templates, in byte order.
    virtual void getAllUsedTemplateFiles(std::list<std::string>& files) const = 0;

    // The registry of these templates while one exists (a later one takes the place of the first).
    inline static TemplateLookup* instance = nullptr;

protected:
    TemplateLookup() { instance = this; }
    ~TemplateLookup() {
        if (instance == this) instance = nullptr;
    }
    TemplateLookup(const TemplateLookup&) = delete;
    TemplateLookup& operator=(const TemplateLookup&) = delete;
};

// The kit registry's answer by kit type, for the soldier that takes a kit up and fills the kind's
// AI template from its AI object.
class KitTemplateByType {
public:
    // The kit template of that type made last, or null.
    virtual AIKitFiller* getTemplate(KitType type) = 0;

    inline static KitTemplateByType* instance = nullptr;

protected:
    KitTemplateByType() { instance = this; }
    ~KitTemplateByType() {
        if (instance == this) instance = nullptr;
    }
    KitTemplateByType(const KitTemplateByType&) = delete;
    KitTemplateByType& operator=(const KitTemplateByType&) = delete;
};

}  // namespace vosk::qv::ai
