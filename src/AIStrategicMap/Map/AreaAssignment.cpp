/*
 * Weighs own strength, added unit by unit, against a strength vector to match, index by index. A
 * caller sizes the arrays, sets the vector to match, adds units and then calculates; a calculation
 * reads what the steps before it left, so results stay as they were until it is run again. A
 * second set of arrays holds a trial case: resetTestCase fills it from the actual one and
 * makeTestActual copies it back. The arrays share one length, and the float vectors handed in must
 * be at least that long.
 */
#include "AIStrategicMap/Map/AreaAssignment.h"

#include <algorithm>

#include "AIStrategic/EnemyStatistics.h"

namespace vosk::qv::ai {

// setSize comes first because it makes the arrays and clears m_calculated, so the flag can only be
// copied after it. A source that was never sized has null arrays, which copyArray skips; the copy
// then has length 0.
AreaAssignment::AreaAssignment(const AreaAssignment& other) {
    setSize(other.m_size);
    for (auto [from, to] : {std::pair{&other.m_effectiveToMatch, &m_effectiveToMatch},
                            {&other.m_effectiveStrength, &m_effectiveStrength},
                            {&other.m_strength, &m_strength},
                            {&other.m_toMatch, &m_toMatch},
                            {&other.m_testStrength, &m_testStrength},
                            {&other.m_testEffectiveStrength, &m_testEffectiveStrength},
                            {&other.m_testQuotient, &m_testQuotient},
                            {&other.m_testDifference, &m_testDifference},
                            {&other.m_difference, &m_difference},
                            {&other.m_quotient, &m_quotient}})
        copyArray(*from, *to);
    copyArray(other.m_testUnitCount, m_testUnitCount);
    copyArray(other.m_unitCount, m_unitCount);
    copyArray(other.m_countToMatch, m_countToMatch);
    m_sqrDistDifference = other.m_sqrDistDifference;
    m_sqrDistTestDifference = other.m_sqrDistTestDifference;
    m_sqrDistQuotient = other.m_sqrDistQuotient;
    m_sqrDistTestQuotient = other.m_sqrDistTestQuotient;
    m_calculated = other.m_calculated;
    m_unread = other.m_unread;
}

template <class T>
void AreaAssignment::copyArray(const std::unique_ptr<T[]>& from, std::unique_ptr<T[]>& to) const {
    if (from != nullptr && to != nullptr) std::copy(from.get(), from.get() + m_size, to.get());
}

// A negative length becomes 0. Even that fixes the length, because arrays of no elements are still
// not null: after setSize(0) a setSize(8) keeps 0.
void AreaAssignment::setSize(int n) {
    if (m_effectiveToMatch == nullptr) {
        m_size = std::max(n, 0);
        const auto floats = [this] { return std::make_unique<float[]>(size_t(m_size)); };
        const auto ints = [this] { return std::make_unique<int[]>(size_t(m_size)); };
        m_effectiveToMatch = floats(), m_effectiveStrength = floats(), m_strength = floats(), m_toMatch = floats();
        m_testStrength = floats(), m_testEffectiveStrength = floats(), m_testQuotient = floats();
        m_testDifference = floats(), m_difference = floats(), m_quotient = floats();
        m_testUnitCount = ints(), m_unitCount = ints(), m_countToMatch = ints();
    }
    for (float* v : {m_effectiveToMatch.get(), m_effectiveStrength.get(), m_strength.get(), m_toMatch.get(),
                     m_testStrength.get(), m_testEffectiveStrength.get(), m_testQuotient.get(), m_testDifference.get(),
                     m_difference.get(), m_quotient.get()})
        std::fill(v, v + m_size, 0.0f);
    for (int* v : {m_testUnitCount.get(), m_unitCount.get(), m_countToMatch.get()}) std::fill(v, v + m_size, 0);
    m_calculated = false;
}

// A new vector to match drops the own strengths and unit counts gathered against the last one.
// Counts are cut toward zero, so 2.9 becomes 2 units.
void AreaAssignment::setVecToMatch(const float* strengths, const float* counts) {
    for (int i = 0; i < m_size; ++i) {
        m_toMatch[i] = strengths[i];
        m_countToMatch[i] = int(counts[i]);
        m_strength[i] = 0.0f;
        m_unitCount[i] = 0;
    }
    m_calculated = false;
}

// The statistics hold one entry per combat strength type; a longer vector matches 0 beyond them.
void AreaAssignment::setVecToMatch(const EnemyStatistics* statistics) {
    // Without statistics everything stays as it was, the own strengths and m_calculated included.
    if (statistics == nullptr) return;
    for (int i = 0; i < m_size; ++i) {
        m_toMatch[i] = i < kStrengthTypes ? statistics->getStrengths()[i] : 0.0f;
        m_countToMatch[i] = i < kStrengthTypes ? int(statistics->getTypes()[i]) : 0;
        m_strength[i] = 0.0f;
        m_unitCount[i] = 0;
    }
    m_calculated = false;
}

// The whole vector is added, since one unit can be strong in several types, but the unit is
// counted at one index only. An index outside the arrays adds the strength and counts no unit.
// Clearing m_calculated marks the derived arrays as out of date.
void AreaAssignment::addStrength(const float* v, int index) {
    add(1.0f, m_strength.get(), v);
    if (index >= 0 && index < m_size) ++m_unitCount[index];
    m_calculated = false;
}

// Touches the trial arrays alone, so the actual case and m_calculated stay valid while a unit is
// tried out.
void AreaAssignment::addTestStrength(const float* v, int index) {
    add(1.0f, m_testStrength.get(), v);
    if (index >= 0 && index < m_size) ++m_testUnitCount[index];
}

// Each strength is divided by the unit count of the other side. With 12 to match, 3 own units, an
// own strength of 10 and 5 units to match, the results are 12 / 3 = 4 and 10 / 5 = 2. A zero count
// gives 0 instead of a division by zero.
void AreaAssignment::calculateEffectiveStrengths() {
    for (int i = 0; i < m_size; ++i) {
        m_effectiveToMatch[i] =
            m_toMatch[i] != 0.0f && m_unitCount[i] != 0 ? m_toMatch[i] / float(m_unitCount[i]) : 0.0f;
        m_effectiveStrength[i] =
            m_strength[i] != 0.0f && m_countToMatch[i] != 0 ? m_strength[i] / float(m_countToMatch[i]) : 0.0f;
    }
    m_calculated = true;
}

// Positive where strength is still lacking: 4 to match against 2 gives 2, while 4 against 5 gives
// -1.
void AreaAssignment::calculateDifference() {
    add(-1.0f, m_difference.get(), m_effectiveToMatch.get(), m_effectiveStrength.get());
}
void AreaAssignment::calculateQuotient() { quotientOf(m_effectiveStrength.get(), m_quotient.get()); }
float AreaAssignment::calculateSqrDistDifference() { return m_sqrDistDifference = sqrDist(m_difference.get()); }
float AreaAssignment::calculateSqrDistQuotient() { return m_sqrDistQuotient = sqrDist(m_quotient.get()); }

// The effective strengths must come first, as the quotient and the difference read them, and each
// squared distance needs its own array filled before it.
void AreaAssignment::calculate() {
    calculateEffectiveStrengths();
    calculateQuotient();
    calculateDifference();
    calculateSqrDistDifference();
    calculateSqrDistQuotient();
}

void AreaAssignment::calculateTestDifference() {
    add(-1.0f, m_testDifference.get(), m_effectiveToMatch.get(), m_testEffectiveStrength.get());
}
float AreaAssignment::calculateSqrDistTestDifference() const { return sqrDist(m_testDifference.get()); }
void AreaAssignment::calculateTestQuotient() { quotientOf(m_testEffectiveStrength.get(), m_testQuotient.get()); }
float AreaAssignment::calculateSqrDistTestQuotient() { return m_sqrDistTestQuotient = sqrDist(m_testQuotient.get()); }

// The arrays to match serve both cases and need no copy. The stored squared distances are not
// copied either and keep their last values.
void AreaAssignment::makeTestActual() {
    copyArray(m_testStrength, m_strength);
    copyArray(m_testEffectiveStrength, m_effectiveStrength);
    copyArray(m_testQuotient, m_quotient);
    copyArray(m_testDifference, m_difference);
    copyArray(m_testUnitCount, m_unitCount);
}

// Needed before a fresh trial, because addTestStrength adds onto what the trial arrays already
// hold.
void AreaAssignment::resetTestCase() {
    copyArray(m_strength, m_testStrength);
    copyArray(m_effectiveStrength, m_testEffectiveStrength);
    copyArray(m_quotient, m_testQuotient);
    copyArray(m_difference, m_testDifference);
    copyArray(m_unitCount, m_testUnitCount);
}

// Judges the difference as last calculated: true when at some index the own effective strength
// exceeds the one to match.
bool AreaAssignment::hasNegativeStrength() const {
    return std::any_of(m_difference.get(), m_difference.get() + m_size, [](float d) { return d < 0.0f; });
}

int AreaAssignment::getNumberOfAssignedUnits() const {
    int units = 0;
    for (int i = 0; i < m_size; ++i) units += m_unitCount[i];
    return units;
}

void AreaAssignment::quotientOf(const float* v, float* out) const {
    for (int i = 0; i < m_size; ++i)
        out[i] = v[i] != 0.0f && m_effectiveToMatch[i] != 0.0f ? v[i] / m_effectiveToMatch[i] : 0.0f;
}

// Leaving out negative elements keeps a surplus at one index from counting as distance:
// differences of 2 and -3 give 4, not 13.
float AreaAssignment::sqrDist(const float* v) const {
    float d = 0.0f;
    for (int i = 0; i < m_size; ++i)
        if (v[i] > 0.0f) d += v[i] * v[i];
    return d;
}

void AreaAssignment::add(float x, float* out, const float* a) const {
    for (int i = 0; i < m_size; ++i) out[i] += x * a[i];
}

void AreaAssignment::add(float x, float* out, const float* a, const float* b) const {
    for (int i = 0; i < m_size; ++i) out[i] = a[i] + x * b[i];
}

float AreaAssignment::sum(const float* v) const {
    float s = 0.0f;
    for (int i = 0; i < m_size; ++i) s += v[i];
    return s;
}

}  // namespace vosk::qv::ai
