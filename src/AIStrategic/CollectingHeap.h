#pragma once
// The heap the commander's distribution collects bots with: the entry of the smallest value on top,
// kept in an array (the children of entry i are entries 2i + 1 and 2i + 2). The values are read
// from the entries at every comparison and never stored, so an entry whose value changed while it
// was out of the heap goes back in at its new place.
#include <cstddef>
#include <utility>
#include <vector>

namespace vosk::qv::ai {

template <class Entry, class Value>
class CollectingHeap {
public:
    explicit CollectingHeap(Value value) : m_value(std::move(value)) {}

    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }
    const std::vector<Entry>& entries() const { return m_entries; }

    // Appends the entry and moves it up past every parent of a larger value.
    void push(Entry entry) {
        m_entries.push_back(std::move(entry));
        moveUp(m_entries.size() - 1);
    }
    // Takes the top entry out: the empty place moves down to a leaf, each time to the child of the
    // smaller value (the right one on a tie); the last entry goes there and moves up. Only on a
    // heap that is not empty.
    Entry pop() {
        Entry top = std::move(m_entries.front());
        Entry last = std::move(m_entries.back());
        m_entries.pop_back();
        const size_t count = m_entries.size();
        if (count == 0) return top;
        size_t hole = 0;
        for (;;) {
            const size_t left = 2 * hole + 1, right = left + 1;
            if (left >= count) break;
            const size_t child =
                right < count && !(m_value(m_entries[left]) < m_value(m_entries[right])) ? right : left;
            m_entries[hole] = std::move(m_entries[child]);
            hole = child;
        }
        m_entries[hole] = std::move(last);
        moveUp(hole);
        return top;
    }

private:
    void moveUp(size_t at) {
        while (at > 0) {
            const size_t parent = (at - 1) / 2;
            if (!(m_value(m_entries[at]) < m_value(m_entries[parent]))) break;
            std::swap(m_entries[at], m_entries[parent]);
            at = parent;
        }
    }

    Value m_value;
    std::vector<Entry> m_entries;
};

}  // namespace vosk::qv::ai
