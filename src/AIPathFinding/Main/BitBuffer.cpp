#include "AIPathFinding/Main/BitBuffer.h"

#include <string>

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

void BitBuffer::create(unsigned size) {
    m_size = size;
    // ceil(size / 32) words, in 64 bits so that no size wraps the count (a size of 0 has none).
    m_words.assign(size_t((uint64_t(size) + 31u) / 32u), 0u);
}

void BitBuffer::clear() { m_words.assign(m_words.size(), 0u); }

void BitBuffer::reportOutside(unsigned bit) const {
    const std::string text = "bit = " + std::to_string(bit) + " m_size = " + std::to_string(m_size);
    reportAIAssertion("AIPathFinding/BitBuffer", __LINE__, "bit < m_size", text.c_str());
}

}  // namespace vosk::qv::ai
