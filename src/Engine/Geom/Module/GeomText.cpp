/*
 * Turns template pointers into names and names back into pointers, for the console's template
 * arguments and results.
 */
#include "Engine/Geom/Module/GeomText.h"

#include <string>

#include "Engine/Geom/IGeometryTemplateManager.h"

namespace vosk::zarn::geom {

std::ostream& operator<<(std::ostream& out, IGeometryTemplate* geometryTemplate) {
    if (geometryTemplate == nullptr) return out << "No geometry template";
    return out << geometryTemplate->getName();
}

std::istream& operator>>(std::istream& in, IGeometryTemplate*& geometryTemplate) {
    std::string word;
    in >> word;
    // A missing template leaves the stream's state untouched, so callers must test the pointer.
    geometryTemplate = geometryTemplateManager != nullptr ? geometryTemplateManager->getTemplate(word) : nullptr;
    return in;
}

}  // namespace vosk::zarn::geom
