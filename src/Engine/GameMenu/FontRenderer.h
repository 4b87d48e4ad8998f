#pragma once
// What paints and measures the characters of one font. The server has none.
#include "menuframework/Types.h"

namespace vosk::zarn::menu {

class FontRenderer {
public:
    virtual ~FontRenderer() = default;
    virtual bool charPaint(int character, mosk::PaintData& quad) = 0;
    virtual float fontHeight() = 0;
    virtual bool charMetrics(int character, mosk::CharacterMetrics& metrics) = 0;
    virtual float charKerning(int first, int second) = 0;
};

}  // namespace vosk::zarn::menu
