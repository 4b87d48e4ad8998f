#include "AIPathFinding/Main/Brush.h"

#include <cstdint>
#include <string>

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

Brush::Brush(unsigned width, unsigned height) {
    if (uint64_t(width) * height > UINT32_MAX) {
        const std::string text = "width = " + std::to_string(width) + " height = " + std::to_string(height);
        reportAIAssertion("AIPathFinding/Brush", __LINE__, "width * height < 2^32", text.c_str());
        return;
    }
    m_width = width;
    m_height = height;
    m_bits.create(width * height);
}

}  // namespace vosk::qv::ai
