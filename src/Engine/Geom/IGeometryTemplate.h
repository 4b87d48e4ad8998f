#pragma once
// Geometry templates: named recipes that make geometry instances.
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class IGeometry;

class IGeometryTemplate : public IPersist {
public:
    virtual void setName(const std::string& name) = 0;
    virtual const std::string& getName() const = 0;
    // A new geometry with one reference, or null.
    virtual IGeometry* createGeometry() = 0;

protected:
    ~IGeometryTemplate() = default;
};

}  // namespace vosk::zarn::geom
