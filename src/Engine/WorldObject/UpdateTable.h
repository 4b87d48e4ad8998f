#pragma once
// The objects that take the update passes, in one flat table in the order of their ids. A pass
// walks it by position; an object entered while a pass runs is taken by that pass when its id
// lies beyond the one the pass visits next, as a walk of an ordered tree that took its next
// position before each visit would (the passes keep that order).
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vosk::zarn::world {

class IObject;

class UpdateTable {
public:
    // Enters the object under its id, or puts it in the place of the one the id held.
    void set(unsigned id, IObject* object) {
        auto at = lowerBound(id);
        if (at != mRows.end() && at->first == id) {
            at->second = object;
            return;
        }
        const size_t position = size_t(at - mRows.begin());
        mRows.insert(at, {id, object});
        for (size_t& next : mPasses)
            if (position <= next) ++next;
    }

    void erase(unsigned id) {
        auto at = lowerBound(id);
        if (at == mRows.end() || at->first != id) return;
        const size_t position = size_t(at - mRows.begin());
        mRows.erase(at);
        for (size_t& next : mPasses)
            if (position < next) --next;
    }

    void clear() { mRows.clear(); }
    size_t size() const { return mRows.size(); }

    // Visits each object in the order of the ids; the next position is taken before the visit.
    template <class Visit>
    void walk(Visit visit) {
        mPasses.push_back(0);
        const size_t pass = mPasses.size() - 1;
        while (mPasses[pass] < mRows.size()) {
            IObject* object = mRows[mPasses[pass]++].second;
            visit(object);
        }
        mPasses.pop_back();
    }

private:
    using Row = std::pair<unsigned, IObject*>;
    std::vector<Row>::iterator lowerBound(unsigned id) {
        return std::lower_bound(mRows.begin(), mRows.end(), id,
                                [](const Row& row, unsigned key) { return row.first < key; });
    }

    std::vector<Row> mRows;
    // The position each running pass visits next (passes may run within a visit).
    std::vector<size_t> mPasses;
};

}  // namespace vosk::zarn::world
