/*
 * Builds a curve as three polynomials per segment, one for each axis, and evaluates it by uniform
 * parameter or by arc length. Both constructors first reset the curve, then fill the polynomials
 * and last integrate the speed into a cumulative length table, which needs the finished
 * polynomials. Arc-length queries turn s into u through that table, by a short walk from a
 * remembered position or by binary search, and then go on as uniform queries. Sample k of the
 * table covers u from k / samples to (k + 1) / samples, and every lookup relies on this numbering.
 */
#include "Engine/GeomBase/BSpline.h"

#include <cmath>
#include <vector>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::geom {

namespace {

constexpr char kBSplineSource[] = "Engine/GeomBase/BSpline";
// Knots are whole numbers, so a span is either 0 or at least 1; this threshold just tells the two
// apart before a division.
constexpr double kBSplineMinSpan = 0.00001;

// Coefficients stand lowest power first: {5, 3, 2} gives {3, 4}. A constant or empty polynomial
// gives a single zero coefficient, not an empty result.
Polynom bsplineDerivative(const Polynom& p) {
    if (p.size() < 2) return Polynom{0.0f};
    Polynom d(p.size() - 1);
    for (std::size_t i = 1; i < p.size(); ++i) d[i - 1] = p[i] * float(i);
    return d;
}

// The basis functions are built in double precision and rounded to float coefficients once: the
// polynomials of the outer segments of higher degrees lose several digits otherwise.
using BsplineCoeffs = std::vector<double>;

// The clamped uniform knot vector of a curve of the given degree and segment count.
struct BsplineKnots {
    int degree;
    int segments;
    // With degree 3 and 4 segments, knots 0 to 10 are 0 0 0 0 1 2 3 4 4 4 4. The repeated end
    // knots make the curve start and end on its first and last control vertex. Segment i lies
    // between knots i + degree and i + degree + 1.
    double operator()(int i) const {
        if (i <= degree) return 0.0;
        if (i < segments + degree) return double(i - degree);
        return double(segments);
    }
};

// An empty list stands for the zero polynomial, so a product with one is empty too.
BsplineCoeffs bsplineProduct(const BsplineCoeffs& a, const BsplineCoeffs& b) {
    if (a.empty() || b.empty()) return {};
    BsplineCoeffs r(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
    return r;
}

void bsplineAdd(BsplineCoeffs& to, const BsplineCoeffs& b) {
    if (to.size() < b.size()) to.resize(b.size(), 0.0);
    for (std::size_t i = 0; i < b.size(); ++i) to[i] += b[i];
}

// Cox-de Boor recursion on the order, with the result in powers of u. Each level multiplies two
// lower-order functions by a rising and a falling linear factor and adds them.
BsplineCoeffs bsplineBlend(const BsplineKnots& knot, int segment, int k, int order) {
    // At order 1 a function is 1 on its own knot span and 0 elsewhere; for degree 3 and segment 2
    // that is k = 5.
    if (order <= 1) return {k == segment + knot.degree ? 1.0 : 0.0};
    BsplineCoeffs result;
    const double span1 = knot(k + order - 1) - knot(k);
    // Repeated end knots give spans of zero; their term counts as zero and is left out, which
    // avoids dividing by zero.
    if (span1 >= kBSplineMinSpan)
        bsplineAdd(result, bsplineProduct({-knot(k) / span1, 1.0 / span1}, bsplineBlend(knot, segment, k, order - 1)));
    const double span2 = knot(k + order) - knot(k + 1);
    if (span2 >= kBSplineMinSpan)
        bsplineAdd(result, bsplineProduct({knot(k + order) / span2, -1.0 / span2},
                                          bsplineBlend(knot, segment, k + 1, order - 1)));
    return result;
}

// p(q): the sum over p's coefficients c_j of c_j * q^j, by Horner's rule on polynomials.
BsplineCoeffs bsplineCompose(const BsplineCoeffs& p, const BsplineCoeffs& q) {
    if (p.empty()) return {};
    BsplineCoeffs r{p.back()};
    // Works down from the highest coefficient. For p = {1, 2, 3} and q = {1, 1}, r goes from {3}
    // to {5, 3} to {6, 8, 3}, which is p(1 + t).
    for (std::size_t j = p.size() - 1; j-- > 0;) {
        r = bsplineProduct(r, q);
        bsplineAdd(r, {p[j]});
    }
    return r;
}

// Gives the basis function in t from 0 to 1, choosing the equivalent segment with the smallest u,
// since expanding around large u costs precision. With degree 3 and 10 segments, segments 0 and 1
// are computed directly, 2 to 7 as copies of segment 2, and 8 and 9 as mirror images of 1 and 0.
BsplineCoeffs bsplineLocalBlend(const BsplineKnots& knot, int segment, int k, int order) {
    const int d = knot.degree;
    const int n = knot.segments;
    if (segment < d - 1) return bsplineCompose(bsplineBlend(knot, segment, k, order), {double(segment), 1.0});
    // Inner segments see evenly spaced knots alone, so their functions are shifted copies of those
    // of segment d - 1, and k shifts by the same distance.
    if (segment < n - d + 1) {
        const int m = d - 1;
        return bsplineCompose(bsplineBlend(knot, m, m + k - segment, order), {double(m), 1.0});
    }
    // The knot vector is symmetric, so the end is the start read backwards: u becomes n - u, which
    // is r + 1 - t, and vertex k becomes n + d - 1 - k. For segment 9 of 10 at degree 3, r is 0
    // and k = 12 maps to 0.
    const int r = n - (segment + 1);
    return bsplineCompose(bsplineBlend(knot, r, n + d - k - 1, order), {double(r + 1), -1.0});
}

Polynom bsplineToPolynom(const BsplineCoeffs& c) {
    Polynom p(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) p[i] = float(c[i]);
    return p;
}

// Wraps v into [0, max] without repeated subtraction; a value that cannot be wrapped gives 0.
float bsplineWrap(float v, float max) {
    // Written as a negated comparison so that a maximum that is not a number also gives 0.
    if (!(max > 0.0f)) return 0.0f;
    float r = std::fmod(v, max);
    if (!std::isfinite(r)) return 0.0f;
    if (r < 0.0f) r += max;
    return r > max ? max : r;
}

}  // namespace

// Leaves an empty curve, which is also what a refused construction leaves behind. The count of
// full searches carries on across constructions.
void BSpline::reset(int degree, bool closed) {
    mDegree = degree;
    mClosed = closed;
    mSamplesPerSegment = 0;
    mPolynoms.clear();
    mLengths.clear();
}

float BSpline::getMaxParameter() { return mLengths.empty() ? 0.0f : mLengths.back(); }

int BSpline::getSegment(float u) {
    const int n = getSegmentCount();
    if (n == 0) return 0;
    // The end of the curve belongs to the last segment, at t = 1, rather than to a segment past
    // the end.
    if (u == float(n)) return n - 1;
    // Catches values that are not numbers as well as negative ones, before the conversion to int.
    if (!(u >= 0.0f)) return 0;
    if (u >= float(n)) return n - 1;
    return int(u);
}

Polynom BSpline::getSegmentPolynom(int segment, int axis) {
    if (segment < 0 || segment >= getSegmentCount() || axis < 0 || axis > 2) return Polynom{};
    return mPolynoms[std::size_t(segment) * 3 + std::size_t(axis)];
}

float BSpline::getValidUniformParameter(float u) {
    const float max = float(getSegmentCount());
    // The maximum itself is kept, not wrapped to 0, so the end of a closed curve can still be
    // addressed.
    if (mClosed) return u >= 0.0f && u <= max ? u : bsplineWrap(u, max);
    if (u >= 0.0f && u <= max) return u;
    Debug::constdebug(DTAssert, kBSplineSource, __LINE__, "0")
        << "BSpline::getValidUniformParameter() parameter out of range";
    // A value that is not a number fails this comparison and becomes 0.
    return u > max ? max : 0.0f;
}

float BSpline::getValidParameter(float s) {
    const float max = getMaxParameter();
    if (mClosed) return s >= 0.0f && s <= max ? s : bsplineWrap(s, max);
    if (s >= 0.0f && s <= max) return s;
    Debug::constdebug(DTAssert, kBSplineSource, __LINE__, "0") << "BSpline::getValidParameter() parameter out of range";
    return s > max ? max : 0.0f;
}

Vec3 BSpline::evaluateUniform(float u) {
    // Validation comes first, so the segment and t below are taken from a parameter inside the
    // curve and t stays within 0 to 1.
    const float v = getValidUniformParameter(u);
    if (mPolynoms.empty()) return Vec3(0.0f, 0.0f, 0.0f);
    const int segment = getSegment(v);
    const float t = v - float(segment);
    const Polynom* p = &mPolynoms[std::size_t(segment) * 3];
    return Vec3(p[0].evaluate(t), p[1].evaluate(t), p[2].evaluate(t));
}

// The derivative with respect to u, not normalized. Since t is u less a constant, the derivative
// in t needs no scaling.
Vec3 BSpline::tangentUniform(float u) {
    const float v = getValidUniformParameter(u);
    if (mPolynoms.empty()) return Vec3(0.0f, 0.0f, 0.0f);
    const int segment = getSegment(v);
    const float t = v - float(segment);
    const Polynom* p = &mPolynoms[std::size_t(segment) * 3];
    return Vec3(bsplineDerivative(p[0]).evaluate(t), bsplineDerivative(p[1]).evaluate(t),
                bsplineDerivative(p[2]).evaluate(t));
}

// Reads the coherence without moving it; a caller stepping along the curve has to call
// moveCoherence to keep later lookups short.
Vec3 BSpline::evaluate(float s, SplineCoherence* c) { return evaluateUniform(getUniform(s, c)); }

Vec3 BSpline::tangent(float s, SplineCoherence* c) { return tangentUniform(getUniform(s, c)); }

// The new object starts at u = 0 and s = 0. The curve keeps no pointer to it, so deleting it is up
// to the caller.
SplineCoherence* BSpline::createCoherence() { return new BSplineCoherenceInfo(); }

void BSpline::resetCoherence(SplineCoherence* c, bool toStart) {
    // Null and coherences of another class are ignored here, as in the other coherence methods.
    auto* info = dynamic_cast<BSplineCoherenceInfo*>(c);
    if (info == nullptr) return;
    info->u = toStart ? 0.0f : float(getSegmentCount());
    info->s = toStart ? 0.0f : getMaxParameter();
}

void BSpline::moveCoherence(SplineCoherence* c, float s) {
    auto* info = dynamic_cast<BSplineCoherenceInfo*>(c);
    if (info == nullptr) return;
    const float valid = getValidParameter(s);
    // The lookup still needs the old u and s as its starting point, so s is stored after it.
    info->u = getUniform(valid, info);
    info->s = valid;
}

void BSpline::moveCoherenceUniform(SplineCoherence* c, float u) {
    auto* info = dynamic_cast<BSplineCoherenceInfo*>(c);
    if (info == nullptr) return;
    const float valid = getValidUniformParameter(u);
    info->u = valid;
    info->s = getNonUniform(valid);
}

float BSpline::getCoherence(SplineCoherence* c) {
    auto* info = dynamic_cast<BSplineCoherenceInfo*>(c);
    // The 0 for a null or foreign coherence looks the same as a position at the start.
    return info != nullptr ? info->s : 0.0f;
}

float BSpline::getCoherenceUniform(SplineCoherence* c) {
    auto* info = dynamic_cast<BSplineCoherenceInfo*>(c);
    return info != nullptr ? info->u : 0.0f;
}

// Table entries are cumulative end lengths, so a sample starts where the one before it ends. k is
// not checked and must be a valid index.
void BSpline::getLengthInterval(int k, float& start, float& end) const {
    start = k > 0 ? mLengths[std::size_t(k) - 1] : 0.0f;
    end = mLengths[std::size_t(k)];
}

int BSpline::getLengthSample(float u) const {
    const double k = std::trunc(double(mSamplesPerSegment) * double(u));
    // The range is tested while the value is still a double, because converting an out-of-range or
    // non-number value to int is undefined.
    if (!(k >= -1.0 && k <= double(mLengths.size()))) return -1;
    return int(k);
}

// The uniform parameter of arc length s inside sample k; a sample of zero length answers its start.
float BSpline::interpolateSample(int k, float s) const {
    float lo, hi;
    getLengthInterval(k, lo, hi);
    const float samples = float(mSamplesPerSegment);
    const float u0 = float(k) / samples;
    const float u1 = float(k + 1) / samples;
    // Avoids dividing by zero where the curve stands still, for instance between coinciding
    // points.
    if (!(hi > lo)) return u0;
    const float f = (s - lo) / (hi - lo);
    return u0 * (1.0f - f) + u1 * f;
}

float BSpline::getNonUniform(float u) {
    const float v = getValidUniformParameter(u);
    if (mLengths.empty()) return 0.0f;
    const float samples = float(mSamplesPerSegment);
    const int last = int(mLengths.size()) - 1;
    int k = int(v * samples);
    // At the very end v * samples is one past the table. With 2 segments of 4 samples, v = 2 gives
    // k = 8, which becomes 7; f is then 1 and the result is the total length.
    if (k > last) k = last;
    if (k < 0) k = 0;
    const float u0 = float(k) / samples;
    const float f = (v - u0) / (float(k + 1) / samples - u0);
    return f * mLengths[std::size_t(k)] + (1.0f - f) * (k > 0 ? mLengths[std::size_t(k) - 1] : 0.0f);
}

// Walks at most 7 samples from the closest of three places: the start, the end or the remembered
// position. With a total of 10 and a remembered s of 6, a query for 1 walks up from the first
// sample, 9 walks down from the last, and 5 walks down from the remembered one. Without a usable
// coherence, or when the walk finds nothing, the binary search answers.
float BSpline::getUniform(float s, SplineCoherence* c) {
    auto* info = dynamic_cast<BSplineCoherenceInfo*>(c);
    if (info == nullptr || mLengths.empty()) return getUniformFullBinarySearch(s);
    const float valid = getValidParameter(s);
    const float total = getMaxParameter();
    const float diff = std::fabs(valid - info->s);
    const int last = int(mLengths.size()) - 1;
    int k;
    int step;
    if (valid < diff) {
        k = 0;
        step = 1;
    } else if (diff > total - valid) {
        k = last;
        step = -1;
    } else {
        k = getLengthSample(info->u);
        step = valid < info->s ? -1 : 1;
    }
    for (int probe = 0; probe < 7; ++probe) {
        if (k < 0 || k > last) break;
        float lo, hi;
        getLengthInterval(k, lo, hi);
        if (valid >= lo && valid <= hi) return interpolateSample(k, valid);
        k += step;
        // On a closed curve the walk passes over the seam instead of stopping at the end of the
        // table.
        if (mClosed) {
            if (k < 0)
                k = last;
            else if (k > last)
                k = 0;
        }
    }
    return getUniformFullBinarySearch(valid);
}

float BSpline::getUniformFullBinarySearch(float s) {
    ++mFullSearches;
    const float valid = getValidParameter(s);
    if (mLengths.empty()) return 0.0f;
    // Both bounds are exclusive: the sample sought lies strictly between lo and hi.
    int lo = -1;
    int hi = int(mLengths.size());
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        float start, end;
        getLengthInterval(mid, start, end);
        if (start > valid)
            hi = mid;
        else if (valid > end)
            lo = mid;
        else
            return interpolateSample(mid, valid);
    }
    // Only a table that is not ordered (lengths that are not numbers) ends here.
    return lo < 0 ? 0.0f : float(getSegmentCount());
}

float BSpline::getKnot(int i) const { return float(BsplineKnots{mDegree, getSegmentCountConst()}(i)); }

Polynom BSpline::computeBlendFunction(int segment, int k, int order) const {
    return bsplineToPolynom(bsplineBlend(BsplineKnots{mDegree, getSegmentCountConst()}, segment, k, order));
}

Polynom BSpline::computeLocalBlendFunction(int segment, int k, int order) const {
    return bsplineToPolynom(bsplineLocalBlend(BsplineKnots{mDegree, getSegmentCountConst()}, segment, k, order));
}

void BSpline::computeSegmentVectorPolynom(int segment, const std::vector<Vec3>& cvs, Polynom out[3]) const {
    const BsplineKnots knots{mDegree, getSegmentCountConst()};
    BsplineCoeffs sums[3];
    // Just degree + 1 control vertices, starting at the segment's own index, influence a segment.
    for (int k = segment; k <= segment + mDegree && k < int(cvs.size()); ++k) {
        const BsplineCoeffs basis = bsplineLocalBlend(knots, segment, k, mDegree + 1);
        const Vec3& cv = cvs[std::size_t(k)];
        const double weights[3] = {cv.x, cv.y, cv.z};
        for (int axis = 0; axis < 3; ++axis) bsplineAdd(sums[axis], bsplineProduct(basis, {weights[axis]}));
    }
    // Adds to what out already holds, so the caller passes in zero or empty polynomials.
    for (int axis = 0; axis < 3; ++axis) out[axis] += bsplineToPolynom(sums[axis]);
}

float BSpline::computeLength(int segment, float a, float b, int steps) const {
    if (steps <= 0 || segment < 0 || segment >= int(mPolynoms.size() / 3)) return 0.0f;
    const Polynom* p = &mPolynoms[std::size_t(segment) * 3];
    const Polynom d[3] = {bsplineDerivative(p[0]), bsplineDerivative(p[1]), bsplineDerivative(p[2])};
    auto speed = [&](float t) {
        const float x = d[0].evaluate(t), y = d[1].evaluate(t), z = d[2].evaluate(t);
        return std::sqrt(x * x + y * y + z * z);
    };
    // a and b are given in u along the whole curve, while the polynomials take the segment's local
    // t.
    const float t0 = a - float(segment);
    const float h = (b - a) / float(steps);
    float sum = speed(t0) + speed(b - float(segment));
    for (int i = 1; i < steps; ++i) sum += 2.0f * speed(t0 + h * float(i));
    return sum * (b - a) / float(steps) / 2.0f;
}

void BSpline::buildLengthTable(int samplesPerSegment) {
    mSamplesPerSegment = samplesPerSegment;
    const int n = getSegmentCount();
    const float samples = float(samplesPerSegment);
    mLengths.clear();
    mLengths.reserve(std::size_t(n) * std::size_t(samplesPerSegment));
    float sum = 0.0f;
    for (int j = 0; j < n; ++j)
        for (int q = 0; q < samplesPerSegment; ++q) {
            // Each entry is the running length at the end of its sample. Speeds are not negative,
            // so the table does not decrease, which the binary search depends on.
            sum += computeLength(j, float(j) + float(q) / samples, float(j) + float(q + 1) / samples, 10);
            mLengths.push_back(sum);
        }
}

// The closed flag affects how parameters wrap, not the shape: control vertices are not repeated to
// join the ends.
bool BSpline::constructFromCV(int degree, const std::vector<Vec3>& cvs, int samplesPerSegment, bool closed) {
    reset(degree, closed);
    if (degree < 1 || samplesPerSegment < 1) return false;
    // Signed arithmetic lets too few vertices show up as zero or less; 7 vertices at degree 3 give
    // 4 segments.
    const int64_t segments = int64_t(cvs.size()) - degree;
    if (segments <= 0) return false;
    // The knots depend on the segment count, which is the polynomial count / 3.
    mPolynoms.assign(std::size_t(segments) * 3, Polynom{});
    for (int i = 0; i < int(segments); ++i) {
        Polynom out[3];
        computeSegmentVectorPolynom(i, cvs, out);
        for (int axis = 0; axis < 3; ++axis) mPolynoms[std::size_t(i) * 3 + std::size_t(axis)] = out[axis];
    }
    buildLengthTable(samplesPerSegment);
    return true;
}

bool BSpline::constructFromEP(int degree, const std::vector<Vec3>& points, int samplesPerSegment, bool closed) {
    reset(degree, closed);
    if ((degree != 1 && degree != 3) || points.size() < 2 || samplesPerSegment < 1) return false;
    const std::size_t n = points.size() - 1;
    mPolynoms.reserve(n * 3);
    auto axis = [](const Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; };
    if (degree == 1) {
        for (std::size_t i = 0; i < n; ++i)
            for (int a = 0; a < 3; ++a) {
                const float p0 = axis(points[i], a), p1 = axis(points[i + 1], a);
                mPolynoms.push_back(Polynom{p0, p1 - p0});
            }
    } else {
        std::vector<Vec3> tangents(points.size());
        // The tangent at a point is the step to the next one; the last point has no next and
        // reuses the final step.
        for (std::size_t i = 0; i < n; ++i) tangents[i] = points[i + 1] - points[i];
        tangents[n] = points[n] - points[n - 1];
        for (std::size_t i = 0; i < n; ++i)
            for (int a = 0; a < 3; ++a) {
                const float p0 = axis(points[i], a), p1 = axis(points[i + 1], a);
                const float t0 = axis(tangents[i], a), t1 = axis(tangents[i + 1], a);
                // Hermite form: value p0 and slope t0 at t = 0, p1 and t1 at t = 1. For points 0,
                // 1, 3 on one axis the tangents are 1, 2, 2, and the first segment is {0, 1, -1,
                // 1}, which reaches 1 with slope 2. Neighbours share that slope, so the joints are
                // smooth.
                mPolynoms.push_back(Polynom{p0, t0, 3.0f * (p1 - p0) - 2.0f * t0 - t1, 2.0f * (p0 - p1) + t0 + t1});
            }
    }
    buildLengthTable(samplesPerSegment);
    return true;
}

}  // namespace vosk::zarn::geom
