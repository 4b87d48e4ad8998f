#pragma once
// The AI's weighted choice over a sequence: x starts at the total weight times a uniform draw, each
// entry's weight is taken off in order, and the first entry after which x is 0 or below is chosen;
// when none brings it there (rounding), the last one. The end for an empty sequence.
#include <iterator>

namespace vosk::qv::ai {

template <class Iterator, class Weight>
Iterator weightedChoice(Iterator first, Iterator last, float x, Weight weight) {
    if (first == last) return last;
    Iterator chosen = std::prev(last);
    for (Iterator it = first; it != last; ++it) {
        x -= weight(*it);
        if (x <= 0.0f) return it;
    }
    return chosen;
}

}  // namespace vosk::qv::ai
