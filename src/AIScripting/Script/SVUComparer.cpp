/*
 * Compares two typed script variables and stores the truth in a third. execute() first turns both
 * values into comparable copies, then picks the operator from the compare type, and completes the
 * same way whether or not the type was known.
 */
#include "AIScripting/Script/SVUComparer.h"

#include <cstdint>

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {

// What the comparisons order: the value itself, a bot's address as an unsigned number.
template <class T>
T comparedValue(const T& value) {
    return value;
}
// For a Bot* the compiler prefers this plain overload to the template, so pointers are ordered as
// integers.
uintptr_t comparedValue(Bot* bot) { return reinterpret_cast<uintptr_t>(bot); }

// The comparison of `type`; false in `known` for a type outside the table.
template <class V>
bool compared(SVUCompareType type, const V& first, const V& second, bool& known) {
    known = true;
    switch (type) {
        case SVUCTLess: return first < second;
        case SVUCTGreater: return first > second;
        case SVUCTLessEqual: return first <= second;
        case SVUCTGreaterEqual: return first >= second;
        case SVUCTEqual: return first == second;
        case SVUCTNotEqual: return first != second;
        default: known = false; return false;
    }
}

}  // namespace

template <class T>
void SVUComparer<T>::execute(bool& finished, bool& stop, bool& ok, float, int&, std::string& message) {
    const auto first = comparedValue(m_firstVariable->m_value);
    const auto second = comparedValue(m_secondVariable->m_value);
    bool known = true;
    // With ints 3 and 5, SVUCTLess gives true and SVUCTGreaterEqual gives false.
    const bool result = compared(m_compareType, first, second, known);
    if (known) {
        m_resultVariable->m_value = result;
    } else {
        message = "Unknown comparetype in comparer.";
        reportAIAssertion("AIScripting/SVUComparer", __LINE__, "false", message.c_str());
    }
    completed(finished, stop, ok);
}

// The body of execute() is in this source, not in the header, so a new value type needs a line
// here and an extern line there.
template class SVUComparer<bool>;
template class SVUComparer<Bot*>;
template class SVUComparer<float>;
template class SVUComparer<unsigned int>;
template class SVUComparer<int>;

}  // namespace vosk::qv::ai
