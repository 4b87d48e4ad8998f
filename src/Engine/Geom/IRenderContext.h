#pragma once
// The renderer's drawing state that geometries are drawn with; the world only passes it through.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class IRenderContext : public IBase {
protected:
    ~IRenderContext() = default;
};

}  // namespace vosk::zarn::geom
