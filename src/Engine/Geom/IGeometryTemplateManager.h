#pragma once
// The geometry template manager: every geometry template by name (compared without regard to
// case) and the active template that the geometry template commands act on.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Geom/IGeometry.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_IGeometryTemplateManager = 0x95AD62FC;
inline constexpr uint32_t CID_GeometryTemplateManager = 0x72F091FD;

// Returned templates are borrowed: no operation adds a reference for its caller.
class IGeometryTemplateManager : public IBase {
public:
    // Stores the template under the name (replacing one of that name), names it and makes it active.
    virtual void addTemplate(IGeometryTemplate* geometryTemplate, const std::string& name) = 0;
    // Null when the name is taken (the active template is then cleared) or the class makes none.
    virtual IGeometryTemplate* createTemplate(uint32_t classId, const std::string& name) = 0;
    // Looks a template up and marks it used; "kind:argument" names create it on first mention.
    virtual IGeometryTemplate* getTemplate(const std::string& name) = 0;
    virtual void setActive(IGeometryTemplate* geometryTemplate) = 0;
    virtual IGeometryTemplate* getActive() = 0;
    virtual void deleteAll() = 0;
    // One vector shared by all calls, rebuilt by each: the used templates in name order.
    virtual const std::vector<IGeometryTemplate*>& getAllUsedTemplates() const = 0;
    // The script file that was running when the template was created, or an empty string.
    virtual const std::string& getWorkingFolderAndFile(IGeometryTemplate* geometryTemplate) const = 0;
    virtual void preCreateInstances() = 0;
    virtual void releasePreCreateInstances() = 0;

protected:
    ~IGeometryTemplateManager() = default;
};

// The one manager, filled by the class manager when the singletons are created.
inline IGeometryTemplateManager* geometryTemplateManager = nullptr;

}  // namespace vosk::zarn::geom
