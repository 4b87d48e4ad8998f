#pragma once
// Geometry templates as text: written by name, read back through the template manager.
#include <istream>
#include <ostream>

#include "Engine/Geom/IGeometry.h"

namespace vosk::zarn::geom {

// The template's name; "No geometry template" for null.
std::ostream& operator<<(std::ostream& out, IGeometryTemplate* geometryTemplate);
// One word: the template of that name, or null when there is none (or no manager).
std::istream& operator>>(std::istream& in, IGeometryTemplate*& geometryTemplate);

}  // namespace vosk::zarn::geom
