#pragma once
// The list behind a plan's combiners, condition lists, finished flags and variable context: a
// std::list whose nodes come from a pool, so building and destroying plans makes no heap call
// once the pool is warm. It is used as the standard list is (order, iterators, front and back
// stay as they were). Code written for std::list<T> still takes it: it converts to a copy of that
// type and compares equal to one with the same elements; the copy is made on the heap, so plan
// code keeps to PlanList itself.
#include <algorithm>
#include <list>

#include "AIUtils/PoolAllocator.h"

namespace vosk::qv::ai {

template <class T>
class PlanList : public std::list<T, PoolAllocator<T>> {
    using Base = std::list<T, PoolAllocator<T>>;

public:
    using Base::Base;
    PlanList() = default;
    explicit PlanList(const std::list<T>& items) : Base(items.begin(), items.end()) {}

    operator std::list<T>() const { return std::list<T>(this->begin(), this->end()); }

    friend bool operator==(const PlanList& a, const PlanList& b) {
        return static_cast<const Base&>(a) == static_cast<const Base&>(b);
    }
    friend bool operator==(const PlanList& a, const std::list<T>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
};

}  // namespace vosk::qv::ai
