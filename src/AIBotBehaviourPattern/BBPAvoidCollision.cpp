// The collision-avoidance generators' base: the threat, relative velocity and contact time per bot.
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"

#include <cmath>

#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

namespace {
// cos and sin of 45 degrees, as the turns take them.
constexpr float kHalfRight = 0.7071f;
// The fast crossing test: the dot product is compared with these angle-like bounds as they stand.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kCrossingMargin = 0.3490658f;
}  // namespace

// The three tables are indexed by the same slot number, so entry i of each belongs to one bot.
// They are built through the base's slots(), which is ready because the base is constructed first.
BBPAvoidCollision::BBPAvoidCollision(int id)
    : BBPPattern(id), mThreats(slots().table(kNoInformation)),
      mRelativeVelocities(slots().table(zarn::Vec3(0.0f, 0.0f, 0.0f))), mContactTimes(slots().table(0.0f)) {}

int BBPAvoidCollision::store(Bot* bot, unsigned int threat, const zarn::Vec3& relativeVelocity, float contactTime) {
    // Comes before the slot check, so it runs even for a bot that gets -1 and has nothing stored.
    setInitiated(bot, true);
    const int i = slots().index(bot);
    if (i < 0) return -1;
    mThreats[size_t(i)] = threat;
    mRelativeVelocities[size_t(i)] = relativeVelocity;
    mContactTimes[size_t(i)] = contactTime;
    return i;
}

unsigned int BBPAvoidCollision::getThreat(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mThreats[size_t(i)] : kNoInformation;
}

zarn::Vec3 BBPAvoidCollision::getRelativeVelocity(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mRelativeVelocities[size_t(i)] : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

float BBPAvoidCollision::getContactTime(Bot* bot) const {
    const int i = slots().index(bot);
    // A stored time can be 0 too, so 0 alone does not tell that the bot has no threat; getThreat
    // does.
    return i >= 0 ? mContactTimes[size_t(i)] : 0.0f;
}

void BBPAvoidCollision::freshStart(Bot* bot) {
    destroyPlan(bot);
    freshContext(bot);
}

namespace avoid_plans {

zarn::Vec2 normalised(const zarn::Vec2& v) {
    const float l2 = v.dot(v);
    if (std::fabs(l2 - 1.0f) < 1.1920929e-07f) return v;
    // The bound applies to the squared length, so vectors shorter than about 1.2e-7 become zero
    // instead of being divided by almost nothing.
    if (l2 < 1.4210855e-14f) return zarn::Vec2(0.0f, 0.0f);
    const float l = std::sqrt(l2);
    return zarn::Vec2(v.x / l, v.y / l);
}

zarn::Vec2 rotated(const zarn::Vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // The angle is in radians; a positive one turns (1, 0) towards (0, 1), the same sense as
    // `left` in turnAway.
    return zarn::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

Turn turnAway(const zarn::Vec2& v, const zarn::Vec2& threatDirection, const zarn::Vec2& toThreat) {
    const zarn::Vec2 left(v.x * kHalfRight - v.y * kHalfRight, v.x * kHalfRight + v.y * kHalfRight);
    const zarn::Vec2 right(v.x * kHalfRight + v.y * kHalfRight, -v.x * kHalfRight + v.y * kHalfRight);
    Turn turn;
    turn.normal = zarn::Vec2(v.y, -v.x);
    turn.side = toThreat.dot(turn.normal);
    if (std::fabs(turn.normal.dot(threatDirection)) - kQuarterTurn > kCrossingMargin) {
        turn.turn = left;
        turn.other = right;
        turn.behind = false;
        return turn;
    }
    // Both products are at most 0 only in the quarter opposite v: for v (0, 1), a threat at (0,
    // -1) gives -0.7071 twice.
    turn.behind = toThreat.dot(left) <= 0.0f && toThreat.dot(right) <= 0.0f;
    // With v (0, 1) the normal is (1, 0), so a threat at (1, 0) has side 1 and the turn is left,
    // (-0.7071, 0.7071). A threat straight ahead has side 0 and gives the right turn.
    turn.turn = turn.side > 0.0f ? left : right;
    turn.other = turn.side > 0.0f ? right : left;
    return turn;
}

}  // namespace avoid_plans

}  // namespace vosk::qv::ai
