#pragma once
// Compares a strength vector with the one to match: the strengths to match and their unit counts
// per index, the own strengths added unit by unit, and from them the effective strengths (per unit
// on either side), their difference and quotient and the squared distances of those. A test case
// beside the actual one tries a unit out before it is made actual.
#include <memory>

namespace vosk::qv::ai {

class EnemyStatistics;

class AreaAssignment {
public:
    AreaAssignment() = default;
    explicit AreaAssignment(int n) { setSize(n); }
    AreaAssignment(const AreaAssignment& other);
    AreaAssignment& operator=(const AreaAssignment&) = delete;
    ~AreaAssignment() = default;

    // The first call fixes the length and makes the arrays; every call zeroes them.
    void setSize(int n);
    int getSize() const { return m_size; }

    void setVecToMatch(const float* strengths, const float* counts);
    void setVecToMatch(const EnemyStatistics* statistics);
    void addStrength(const float* v, int index);
    void addTestStrength(const float* v, int index);

    void calculateEffectiveStrengths();
    void calculateDifference();
    void calculateQuotient();
    float calculateSqrDistDifference();
    float calculateSqrDistQuotient();
    void calculate();
    void calculateTestDifference();
    float calculateSqrDistTestDifference() const;
    void calculateTestQuotient();
    float calculateSqrDistTestQuotient();
    void makeTestActual();
    void resetTestCase();

    bool hasNegativeStrength() const;
    int getNumberOfAssignedUnits() const;
    float getSummedQuotient() const { return sum(m_quotient.get()); }
    float getSummedTestQuotient() const { return sum(m_testQuotient.get()); }
    float summedTestStrength() const { return sum(m_testStrength.get()); }
    bool isCalculated() const { return m_calculated; }

    const float* getDifference() const { return m_difference.get(); }
    const float* getQuotient() const { return m_quotient.get(); }
    const float* getTestDifference() const { return m_testDifference.get(); }
    const float* getTestQuotient() const { return m_testQuotient.get(); }
    const float* getEffectiveToMatch() const { return m_effectiveToMatch.get(); }
    const float* getEffectiveStrength() const { return m_effectiveStrength.get(); }
    const int* getUnitCount() const { return m_unitCount.get(); }
    const int* getTestUnitCount() const { return m_testUnitCount.get(); }
    float getSqrDistDifference() const { return m_sqrDistDifference; }
    float getSqrDistQuotient() const { return m_sqrDistQuotient; }
    float getSqrDistTestDifference() const { return m_sqrDistTestDifference; }
    float getSqrDistTestQuotient() const { return m_sqrDistTestQuotient; }

private:
    // out[i] = v[i] / effective to match[i], 0 where either is 0.
    void quotientOf(const float* v, float* out) const;
    // The sum of the squares of the elements above 0.
    float sqrDist(const float* v) const;
    // out[i] += x * a[i]; and out[i] = a[i] + x * b[i].
    void add(float x, float* out, const float* a) const;
    void add(float x, float* out, const float* a, const float* b) const;
    float sum(const float* v) const;
    template <class T>
    void copyArray(const std::unique_ptr<T[]>& from, std::unique_ptr<T[]>& to) const;

    std::unique_ptr<float[]> m_effectiveToMatch, m_effectiveStrength, m_strength, m_toMatch, m_testStrength,
        m_testEffectiveStrength, m_testQuotient, m_testDifference;
    std::unique_ptr<int[]> m_testUnitCount, m_unitCount, m_countToMatch;
    std::unique_ptr<float[]> m_difference, m_quotient;
    float m_sqrDistDifference = -1.0f;
    float m_sqrDistTestDifference = -1.0f;
    float m_sqrDistQuotient = -1.0f;
    float m_sqrDistTestQuotient = -1.0f;
    int m_size = 0;
    bool m_calculated = false;
    bool m_unread = true;  // set, and read by nothing
};

}  // namespace vosk::qv::ai
