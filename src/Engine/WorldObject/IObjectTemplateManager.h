/*
 * Declares the abstract interface for registering template classes and for creating, finding and
 * deleting templates, plus the global pointer that callers reach it through. A template class can
 * be given by number or by name, and two methods translate between the forms. Templates are handed
 * out as const pointers, which allow createObject and preCache but not setters such as
 * updateFlags.
 */
#pragma once
// The object template manager: owns every object template, by id and by name, and holds the
// active template that the template script commands configure.
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

// Forward declarations are enough because only pointers appear below; code that calls through them
// needs the full definitions.
class IObject;
class IObjectTemplate;

inline constexpr uint32_t IID_IObjectTemplateManager = 50030;
inline constexpr uint32_t CID_ObjectTemplateManager = 50031;

class IObjectTemplateManager : public IBase {
public:
    virtual void registerTemplateClass(uint32_t classId, const std::string& className) = 0;
    virtual void getTemplateClasses(std::list<std::pair<uint32_t, std::string>>& classes) = 0;
    virtual const std::string& getClassNameFromTemplateClassID(uint32_t classId) = 0;
    virtual uint32_t getClassIDFromTemplateClassName(const std::string& text) = 0;
    virtual const IObjectTemplate* getTemplate(const std::string& name) = 0;
    virtual const IObjectTemplate* getTemplate(const std::string& name, uint32_t classId) = 0;
    // A bare nullptr as first argument is ambiguous between this overload and the next, so a null
    // must be typed.
    virtual const IObjectTemplate* getTemplate(const IObject* object, uint32_t classId) = 0;
    virtual const IObjectTemplate* getTemplate(const IObjectTemplate* objectTemplate, uint32_t classId) = 0;
    virtual void deleteAll() = 0;
    virtual void deleteTemplate(const std::string& name) = 0;
    virtual void deleteTemplate(const IObjectTemplate* objectTemplate) = 0;
    virtual IObject* getObjectOfCIDAndInputId(IObject* object, uint32_t classId, int inputId) = 0;
    // Class ids and interface ids are both plain uint32_t, so swapping this method with the
    // previous one still compiles.
    virtual IObject* getObjectOfIIDAndInputId(IObject* object, uint32_t interfaceId, int inputId) = 0;
    virtual const IObjectTemplate* getActiveObjectTemplate() = 0;
    virtual void setActiveObjectTemplate(const IObjectTemplate* objectTemplate) = 0;
    virtual const IObjectTemplate* createTemplate(uint32_t classId, const std::string& name) = 0;
    virtual const IObjectTemplate* createTemplate(const std::string& className, const std::string& name) = 0;
    virtual const IObjectTemplate* getTemplate(uint32_t id) = 0;
    virtual const std::string& getWorkingFolderAndFile(const std::string& name) = 0;
    virtual void getAllUsedTemplates(std::vector<const IObjectTemplate*>& templates) = 0;
    virtual void preCacheObjects() = 0;
    virtual uint32_t getClassID() = 0;

protected:
    // Protected and non-virtual, so the manager cannot be deleted through this interface.
    ~IObjectTemplateManager() = default;
};

// The one manager; null until the world module makes it.
inline IObjectTemplateManager* objectTemplateManager = nullptr;

}  // namespace vosk::zarn::world
