#pragma once
// The last few lines of information text: inserting a line pushes the oldest one out.
#include <cstdint>
#include <string>
#include <vector>

namespace vosk::qv {

class InfoBuffer {
public:
    // A size below 1 is taken as 1: every operation needs at least one line.
    InfoBuffer() : InfoBuffer(5) {}
    explicit InfoBuffer(int size) { setSize(size); }

    // Drops the oldest line and appends the new one; with `print` the line also goes to the
    // debug channel.
    void insertString(const std::string& line, bool print);
    // The line at index modulo the size, 0 being the oldest.
    std::string& getString(uint32_t index) { return m_strings[index % m_size]; }
    // A smaller size cuts lines off the newest end, a larger one appends empty lines there.
    void setSize(int size);
    uint32_t getSize() const { return m_size; }
    // Every line empty; the size stays.
    void clear() { m_strings.assign(m_size, std::string()); }

private:
    std::vector<std::string> m_strings;
    uint32_t m_size = 0;
};

}  // namespace vosk::qv
