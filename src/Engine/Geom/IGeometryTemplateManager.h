#pragma once
// The geometry template manager: geometry templates by name.
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class IGeometryTemplate;

class IGeometryTemplateManager : public IBase {
public:
    // The template of that name, or null.
    virtual IGeometryTemplate* getTemplate(const std::string& name) = 0;

protected:
    ~IGeometryTemplateManager() = default;
};

// The one manager; null until the geometry module makes it.
inline IGeometryTemplateManager* geometryTemplateManager = nullptr;

}  // namespace vosk::zarn::geom
