/*
 * Keeps the line vector at exactly m_size entries: an insert removes the front line before
 * appending, and a resize updates both.
 */
#include "REZudizUruruz/InfoBuffer.h"

#include "Engine/Core/Debug.h"

namespace vosk::qv {

void InfoBuffer::insertString(const std::string& line, bool print) {
    m_strings.erase(m_strings.begin());
    m_strings.push_back(line);
    if (print) zarn::streamDebug() << line;
}

void InfoBuffer::setSize(int size) {
    m_size = size < 1 ? 1u : static_cast<uint32_t>(size);
    m_strings.resize(m_size);
}

}  // namespace vosk::qv
