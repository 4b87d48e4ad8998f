#pragma once
// Texts a fuzz target has already worked on, remembered without allocating during an input.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korrin_fuzz {

// Whether the text was seen before: its hash is kept in a table of fixed size, so remembering it
// allocates nothing during an input (else libFuzzer runs the input again to look for a leak). A
// later text in the same slot pushes out the earlier one; that text is then simply taken as new.
inline bool seenBefore(const std::string& text) {
    static std::vector<size_t> slots(size_t(1) << 14);
    const size_t hash = std::hash<std::string>()(text) | 1;  // 0 marks an empty slot
    size_t& slot = slots[hash % slots.size()];
    if (slot == hash) return true;
    slot = hash;
    return false;
}

}  // namespace korrin_fuzz
