/*
 * Turns errors into steering corrections and answers geometry questions about boxes and
 * axis-parallel segments. The incremental regulators share one path: take the usable time step,
 * derive a rate from the last change, predict the error a look-ahead later, pick a gain band, then
 * subtract the scaled correction from the caller's steering value and clamp it. The limit-aware
 * ones go through `internalAngle`, where a second quantity can raise the band. Plain and debug
 * entry points run the same arithmetic and differ in what they print. A time step of 0 makes these
 * regulators return before they write anything, so the caller's value carries over.
 */
#include "AIPlanInterpreter/Main/ControlFunctions.h"

#include <algorithm>
#include <cmath>

#include "AI/IAITimer.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kControlFunctions = "AIPlanInterpreter/ControlFunctions";

// The band gains of the angular regulators, in degrees per radian.
constexpr float kGain001 = 0.01f * kDegreesPerRadian;
// Errors reach these gains in radians, so the product is a share of the error in degrees: 0.1 rad
// times this gain is about 1.15, a fifth of 5.73 degrees.
constexpr float kGain02 = 0.2f * kDegreesPerRadian;
constexpr float kGain05 = 0.5f * kDegreesPerRadian;
constexpr float kGain08 = 0.8f * kDegreesPerRadian;
constexpr float kGain1 = kDegreesPerRadian;
constexpr float kGain15 = 1.5f * kDegreesPerRadian;

// `std::clamp` lets a NaN through, so the division by the time step has to be guarded before this
// point.
void clampSteer(float& steer) { steer = std::clamp(steer, -1.0f, 1.0f); }

// The linear regulator's band factor for the relative difference; false: no change.
bool linearBand(float relative, float tolerance, bool moving, float& factor) {
    // While the value already moves toward the target, each factor applies from a smaller
    // difference and there is no dead band. With tolerance 1 and a relative difference of 0.07,
    // the factor is 0.55 when moving and 0.27 when not.
    if (moving) {
        factor = relative < 0.01f * tolerance   ? 0.02f
                 : relative < 0.05f * tolerance ? 0.27f
                 : relative < 0.1f * tolerance  ? 0.55f
                                                : 1.0f;
        return true;
    }
    // Dead band: a value at rest or drifting away, yet within a hundredth of the tolerance, gets
    // no correction.
    if (relative < 0.01f * tolerance) return false;
    factor = relative < 0.05f * tolerance  ? 0.02f
             : relative < 0.1f * tolerance ? 0.27f
             : relative < 0.4f * tolerance ? 0.55f
                                           : 1.0f;
    return true;
}

// The angular band factor of an error against multiples of the unit (a tolerance in radians, or 1
// for a level); false: no change.
bool angleBand(float error, float unit, bool growing, float& factor) {
    // A growing error is corrected from the first moment and harder; a steady or shrinking one is
    // ignored below half a unit. At 1.5 units the gain is kGain1 when growing but kGain02 when
    // not.
    if (growing) {
        factor = error < unit ? kGain05 : error < 2.0f * unit ? kGain1 : kGain15;
        return true;
    }
    if (error < 0.5f * unit) return false;
    factor = error < unit ? kGain001 : error < 2.0f * unit ? kGain02 : error < 4.0f * unit ? kGain08 : kGain1;
    return true;
}

// The linear regulator; the debug form prints its lines.
void linear(float a, float b, float c, float& steer, float gain, float lookAhead, float tolerance, bool debug) {
    const float step = usableTimeStep();
    if (step == 0.0f) return;
    if (debug) zarn::streamDebug() << a << ' ' << b << ' ' << c;
    const float rate = (b - c) / step;
    // The correction works on where the value will be, not where it is. With a = 10, b = 8, c =
    // 7.5, a step of 0.5 and a look-ahead of 0.4, the rate is 1 and the difference 10 - 8.4 = 1.6.
    // At tolerance 1 the factor is 1, so the steering drops by 0.8 times the gain.
    const float difference = a - (b + rate * lookAhead);
    const float sigma = signOf(difference);
    // A target of 0 has no share to measure against, so the plain difference stands in and the
    // tolerance then acts as an absolute amount.
    const float relative = a != 0.0f ? std::fabs(difference) / std::fabs(a) : std::fabs(difference);
    float factor = 0.0f;
    if (linearBand(relative, tolerance, sigma * rate > 0.0f, factor)) {
        steer = steer - factor * std::fabs(difference) * step * sigma * gain;
        clampSteer(steer);
    }
    if (debug)
        zarn::streamDebug() << "Org: " << b << " Acc: " << rate << " Diff: " << std::fabs(difference)
                            << " Steer: " << steer;
}

// What the angle regulators start from: the usable time step, the rate of the angle's change `b`
// over it, the angle `a` predicted `lookAhead` on, and that one's sign; false without a step.
struct AngleTrend {
    float step, rate, predicted, sigma;
};
bool angleTrend(float a, float b, float lookAhead, bool debug, AngleTrend& trend) {
    trend.step = usableTimeStep();
    if (trend.step == 0.0f) return false;
    if (debug) zarn::streamDebug() << a * kDegreesPerRadian << ' ' << b * kDegreesPerRadian;
    trend.rate = b / trend.step;
    trend.predicted = a + trend.rate * lookAhead;
    // The sign is that of the predicted angle, not the present one. An angle of 0.1 returning at
    // -0.4 per second is predicted at -0.1 after 0.5 seconds, so the steering is countered before
    // the angle crosses zero, and the error counts as growing.
    trend.sigma = signOf(trend.predicted);
    return true;
}

void angle(float a, float b, float& steer, float gain, float lookAhead, float tolerance, bool debug) {
    AngleTrend trend;
    if (!angleTrend(a, b, lookAhead, debug, trend)) return;
    const float step = trend.step, rate = trend.rate, predicted = trend.predicted, sigma = trend.sigma;
    float factor = 0.0f;
    // For a = 0.1 and b = 0.01 over a step of 0.1, with a look-ahead of 0.5, the prediction is
    // 0.15 rad and growing. At a tolerance of 5 degrees (0.087 rad) that is between one and two
    // units, so the gain is kGain1.
    if (!angleBand(std::fabs(predicted), tolerance * kOneDegree, sigma * rate > 0.0f, factor)) {
        if (debug)
            zarn::streamDebug() << "===Org: " << a * kDegreesPerRadian << " Acc: " << rate * kDegreesPerRadian
                                << " Diff: " << std::fabs(predicted) * kDegreesPerRadian << " Steer: " << steer;
        return;
    }
    steer = steer - factor * std::fabs(predicted) * sigma * gain * step;
    clampSteer(steer);
    if (debug)
        zarn::streamDebug() << "Org: " << a * kDegreesPerRadian << " Acc: " << rate * kDegreesPerRadian
                            << " Diff: " << std::fabs(predicted) * kDegreesPerRadian << " Steer: " << steer << ' '
                            << sigma;
}

// The two limit-aware regulators: the band level is the larger of the error's and the limit's.
// `limitLevel` gets the rate and gives the limit's level.
template <class LimitLevel>
void limited(float a, float b, float& steer, float gain, float lookAhead, float tolerance, bool debug,
             LimitLevel limitLevel) {
    AngleTrend trend;
    if (!angleTrend(a, b, lookAhead, debug, trend)) return;
    const float step = trend.step, rate = trend.rate, predicted = trend.predicted, sigma = trend.sigma;
    // Both quantities are made dimensionless so that they can be compared. A predicted error of
    // 1.2 degrees at tolerance 2 is level 0.6, but a limit level of 3 lifts a shrinking error from
    // kGain001 to kGain08. The limit only selects the band: the correction still scales with the
    // predicted error, so an error of 0 yields none.
    const float level = std::max(std::fabs(predicted) / (tolerance * kOneDegree), limitLevel(rate));
    internalAngle(predicted, level, step * sigma * gain, rate, steer);
    if (debug)
        zarn::streamDebug() << "Org: " << a * kDegreesPerRadian << " Acc: " << rate * kDegreesPerRadian
                            << " Diff: " << predicted * kDegreesPerRadian << " Steer: " << steer;
}

// How the extents [a1, a2] of a box and [b1, b2] of another meet along one axis: apart, beyond
// the first's end or before its start; the first within the second (which reaches past its end)
// or the second within the first (which starts before it); or overlapping in [from, to], which
// ends at `equalEnd` where both ends are equal.
enum BoxAxisMeeting { BoxAxisBeyond, BoxAxisBefore, BoxAxisFirstWithin, BoxAxisSecondWithin, BoxAxisOverlap };

BoxAxisMeeting boxAxisOverlap(float a1, float a2, float b1, float b2, float equalEnd, float& from, float& to) {
    if (b2 > a2) {
        if (b1 > a2) return BoxAxisBeyond;
        // The second box reaches past the first's end, so the first lies within it unless it
        // starts earlier. The equality test matters for a first extent of zero width lying exactly
        // on b1, which counts as an overlap.
        if (!(b1 == a2 || a1 < b1)) return BoxAxisFirstWithin;
        from = b1, to = a2;
    } else if (b2 == a2) {
        // Equal ends count as an overlap even when one extent contains the other: [0, 4] and [1,
        // 4] start at 1.
        from = b1 > a1 ? b1 : a1, to = equalEnd;
    } else {
        if (b2 < a1) return BoxAxisBefore;
        if (a1 != b2 && a1 < b1) return BoxAxisSecondWithin;
        from = a1, to = b2;
    }
    return BoxAxisOverlap;
}

float boxCoord(const zarn::Pos2& p, int axis) { return axis == 0 ? p.x : p.y; }
// Inverse of `boxCoord`: `along` goes to the given axis and `across` to the other, so (1, 3, 7)
// gives the point (7, 3).
zarn::Pos2 boxPoint(int axis, float along, float across) {
    return axis == 0 ? zarn::Pos2(along, across) : zarn::Pos2(across, along);
}

}  // namespace

float usableTimeStep() {
    const float step = IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f;
    // The result is exactly 0 or a usable divisor, which is why callers may test it with ==.
    return std::isfinite(step) && step > 0.0f ? step : 0.0f;
}

void updateLinear(float a, float b, float c, float& steer, float gain, float lookAhead, float tolerance) {
    checkpointPassed(kControlFunctions, 134);
    linear(a, b, c, steer, gain, lookAhead, tolerance, false);
}

void updateLinearDebug(float a, float b, float c, float& steer, float gain, float lookAhead, float tolerance) {
    checkpointPassed(kControlFunctions, 216);
    linear(a, b, c, steer, gain, lookAhead, tolerance, true);
}

void updateAngle(float a, float b, float& steer, float gain, float lookAhead, float tolerance) {
    checkpointPassed(kControlFunctions, 299);
    angle(a, b, steer, gain, lookAhead, tolerance, false);
}

void updateAngleDebug(float a, float b, float& steer, float gain, float lookAhead, float tolerance) {
    checkpointPassed(kControlFunctions, 364);
    angle(a, b, steer, gain, lookAhead, tolerance, true);
}

void updateAngleOuterLimit(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                           float outerValue, float outerLimit) {
    checkpointPassed(kControlFunctions, 777);
    // Level 1 means the value is at its limit. Without a growing error, corrections caused by the
    // limit begin at half of it, where the level reaches 0.5.
    limited(a, b, steer, gain, lookAhead, tolerance, false, [&](float) { return std::fabs(outerValue) / outerLimit; });
}

void updateAngleOuterLimitDebug(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                                float outerValue, float outerLimit) {
    checkpointPassed(kControlFunctions, 794);
    limited(a, b, steer, gain, lookAhead, tolerance, true, [&](float) { return std::fabs(outerValue) / outerLimit; });
}

void updateAngleAccelerationLimit(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                                  float rateLimit) {
    checkpointPassed(kControlFunctions, 814);
    // The rate is in radians per unit of time, so `rateLimit` must be too, although the tolerance
    // is in degrees. A fast return toward zero raises the level just as a fast departure does.
    limited(a, b, steer, gain, lookAhead, tolerance, false, [&](float rate) { return std::fabs(rate) / rateLimit; });
}

void updateAngleAccelerationLimitDebug(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                                       float rateLimit) {
    checkpointPassed(kControlFunctions, 830);
    limited(a, b, steer, gain, lookAhead, tolerance, true, [&](float rate) { return std::fabs(rate) / rateLimit; });
}

void internalAngle(float a, float level, float signedStep, float rate, float& steer) {
    checkpointPassed(kControlFunctions, 851);
    const float sigma = signOf(a);
    float factor = 0.0f;
    if (!angleBand(level, 1.0f, sigma * rate > 0.0f, factor)) return;
    // `signedStep` already carries the error's sign, hence the absolute value; a signed `a` here
    // would cancel the direction.
    steer = steer - signedStep * std::fabs(a) * factor;
    clampSteer(steer);
}

void regulator(float target, float current, float& previous, float& previousRate, float& lastChange, float& authority,
               float stepSize, float& output) {
    const float step = usableTimeStep();
    if (step == 0.0f) return;
    // Previous minus current, so this rate is positive while the value falls.
    const float rate = (previous - current) / step;
    if (lastChange != 0.0f) {
        const float alpha = ((rate - previousRate) / step) / lastChange;
        // A ratio of twice the estimate or more is left out, except while the estimate is below
        // 0.000001, so that one starting at 0 can begin to learn. With an authority of 1, an alpha
        // of 1.5 moves it to 1.1, while 2.5 changes nothing.
        if (std::fabs(alpha) < 2.0f * std::fabs(authority) || authority < 0.000001f)
            authority = 0.2f * alpha + 0.8f * authority;
    }
    const float error = target - current;
    const float sigma1 = signOf(error);
    const float stopping = rate / std::fabs(authority);
    const float travel = -sigma1 * authority * stopping * stopping + rate * stopping;
    const float remaining = target - (current + travel);
    const float sigma2 = signOf(remaining);
    int mode = 0;  // the remaining difference is exactly 0: no new output
    if (remaining != 0.0f) {
        float made = 0.0f;
        // While the predicted travel is at most a tenth of the error, the full step goes toward
        // the target: an error of 7 with a travel of 0.5 qualifies, since 5 <= 7.
        if (sigma2 == sigma1 && 10.0f * std::fabs(travel) <= std::fabs(error)) {
            mode = 2;
            made = sigma1 * stepSize;
        } else if (sigma2 == sigma1) {
            mode = 1;
            // A rate of 0 gives no travel and takes the branch above, so `stopping` is not 0 in
            // this division.
            made = ((rate * stopping + std::fabs(error)) * -2.0f / (stopping * stopping)) * sigma1 * stepSize;
        } else {
            // The predicted end lies past the target, so the output is reversed. With no error
            // left, `sigma1` is 0 and so is the output.
            mode = 3;
            made = -sigma1 * stepSize;
        }
        // Old minus new, matching the order used for the rate, so the two reversed signs cancel in
        // `alpha`. This must come before `output` is overwritten.
        lastChange = output - made;
        output = made;
    }
    previous = current;
    previousRate = rate;
    zarn::streamDebug() << mode << ' ' << output << ' ' << target << ' ' << sigma1 * std::fabs(error) << ' '
                        << sigma2 * std::fabs(travel) << ' ' << rate;
}

void changeReg(float value, float rate, float, float, float&, float& output) {
    output = std::clamp(value, -1.0f, 1.0f);
    const float step = usableTimeStep();
    // `rate` serves only this debug line; the test keeps a stopped clock from dividing by 0.
    zarn::streamDebug() << output << ' ' << rate << ' ' << value << ' ' << (step != 0.0f ? 0.1f * rate / step : 0.0f);
    zarn::streamError() << "Not using changeReg!";
}

// The gain is fixed at 1 and the third argument is ignored, so a difference beyond 1 saturates: 3
// - 0.5 gives 1.
void simpleReg(float a, float b, float, float& output) { output = std::clamp(a - b, -1.0f, 1.0f); }

bool getIntersection(const zarn::Pos2& lower, const zarn::Pos2& upper, const zarn::Vec2& direction,
                     const zarn::Pos2& start, zarn::Pos2& out) {
    if (start.x < lower.x || start.x > upper.x || start.y < lower.y || start.y > upper.y) return false;
    const float w = upper.x - lower.x, h = upper.y - lower.y;
    // A flat box would make the divisions by `w` or `h` below meaningless.
    if (w == 0.0f || h == 0.0f) {
        out = start;
        return true;
    }
    // `n` is perpendicular to the direction, and `c` puts the start on the line n.p + c = 0. The
    // values at two opposite corners then suffice to find the crossing on each edge, and the
    // direction need not have unit length because its scale cancels.
    const zarn::Vec2 n(direction.y, -direction.x);
    const float c = -(n.x * start.x + n.y * start.y);
    const float dLower = n.x * lower.x + n.y * lower.y + c;
    const float dUpper = n.x * upper.x + n.y * upper.y + c;
    const auto within = [](float t) { return t >= 0.0f && t <= 1.0f; };
    if (direction.y > 0.0f) {
        // `t` is the share of the edge between the corner and the crossing. In the box (0,0) to
        // (4,2), from (1,1) along (1,1), `dUpper` is 2 and `t` is 2 / 4 = 0.5, so the exit is
        // (2,2).
        const float t = dUpper / (direction.y * w);
        if (within(t)) {
            out = zarn::Pos2(upper.x - w * t, upper.y);
            return true;
        }
    } else if (direction.y < 0.0f) {
        const float t = -dLower / (direction.y * w);
        if (within(t)) {
            out = zarn::Pos2(lower.x + w * t, lower.y);
            return true;
        }
    }
    // Reached when the ray misses the horizontal edge it heads for, or runs level; an exit through
    // a corner has normally been answered above.
    if (direction.x < 0.0f) {
        const float t = -dLower / (-direction.x * h);
        if (within(t)) {
            out = zarn::Pos2(lower.x, lower.y + t * h);
            return true;
        }
    } else if (direction.x > 0.0f) {
        const float t = dUpper / (-direction.x * h);
        if (within(t)) {
            out = zarn::Pos2(upper.x, upper.y - t * h);
            return true;
        }
    }
    return false;
}

bool getLineIntersections(const zarn::Pos2& a1, const zarn::Pos2& a2, const zarn::Pos2& b1, const zarn::Pos2& b2,
                          zarn::Pos2& out1, zarn::Pos2& out2, bool& overlap, int axisA, int axisB) {
    checkpointPassed(kControlFunctions, 433);
    if ((axisA != 0 && axisA != 1) || (axisB != 0 && axisB != 1)) return false;
    const int i = axisA, j = axisB;
    if (i == j) {
        const int k = 1 - i;
        // Parallel segments must lie on exactly the same line, with no tolerance. Along x, 0 to 5
        // and 3 to 8 share 3 to 5; a second segment that starts where the first ends still counts,
        // with a stretch of zero length.
        if (!(a1[k] == b1[k] && a1[j] < b2[j] && b1[j] <= a2[j])) return false;
        out1 = b1[j] <= a1[j] ? a1 : b1;
        out2 = a2[j] < b2[j] ? a2 : b2;
        overlap = true;
        return true;
    }
    // Each segment has a fixed coordinate on the other's axis, so the crossing combines the two,
    // and touching ends count. `out2` is left unwritten here, so read it only when `overlap` is
    // true.
    if (!(b1[j] <= a1[j] && a1[j] <= b2[j] && a1[i] <= b1[i] && b1[i] <= a2[i])) return false;
    out1[i] = b1[i];
    out1[j] = a1[j];
    overlap = false;
    return true;
}

bool getBoxIntersections(const zarn::Pos2& a1, const zarn::Pos2& a2, const zarn::Pos2& b1, const zarn::Pos2& b2,
                         zarn::Pos2& out1, zarn::Pos2& out2) {
    checkpointPassed(kControlFunctions, 515);
    static constexpr const char* kApart[2][2] = {{"Intersect1", "Intersect2"}, {"Intersect3", "Intersect4"}};
    // Each axis that partly overlaps fills its own coordinate of both points, which end up as
    // opposite corners of the shared area: (0,0)-(4,4) and (2,3)-(6,7) give (2,3) and (4,4). The x
    // values may already be written when the y axis answers false, so use the points only on true.
    for (int k = 0; k < 2; ++k) {
        const int o = 1 - k;
        float from = 0.0f, to = 0.0f;
        // Where the ends meet, the x axis ends the overlap at the first box's end, the y axis at
        // the second's.
        const float equalEnd = k == 0 ? a2.x : b2.y;
        switch (
            boxAxisOverlap(boxCoord(a1, k), boxCoord(a2, k), boxCoord(b1, k), boxCoord(b2, k), equalEnd, from, to)) {
            case BoxAxisBeyond: zarn::streamDebug() << kApart[k][0]; return false;
            case BoxAxisBefore: zarn::streamDebug() << kApart[k][1]; return false;
            case BoxAxisFirstWithin: {
                const float v = boxCoord(b2, o) < boxCoord(a2, o) ? boxCoord(b2, o) : boxCoord(b1, o);
                out1 = boxPoint(k, boxCoord(a1, k), v);
                out2 = boxPoint(k, boxCoord(a2, k), v);
                return true;
            }
            case BoxAxisSecondWithin: {
                const float v = boxCoord(a2, o) < boxCoord(b2, o) ? boxCoord(a2, o) : boxCoord(a1, o);
                out1 = boxPoint(k, boxCoord(b1, k), v);
                out2 = boxPoint(k, boxCoord(b2, k), v);
                return true;
            }
            case BoxAxisOverlap: break;
        }
        (k == 0 ? out1.x : out1.y) = from;
        (k == 0 ? out2.x : out2.y) = to;
    }
    return true;
}

bool isInBox(const zarn::Pos2& point, const zarn::Pos2& lower, const zarn::Pos2& upper) {
    checkpointPassed(kControlFunctions, 762);
    return lower.x <= point.x && point.x <= upper.x && lower.y <= point.y && point.y <= upper.y;
}

}  // namespace vosk::qv::ai
