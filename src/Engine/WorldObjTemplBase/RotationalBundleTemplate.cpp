/*
 * Builds parts that turn about three axes, compares two templates for network use and writes a
 * template's settings back as script commands. The settings sit in plain members set through the
 * header's inline setters, and a created part gets a pointer to its template rather than a copy of
 * the values. The script writer first lets the bundle template write its lines, then gathers its
 * own in one string, leaving out values at their defaults. A new setting therefore needs its
 * default, its test here and, if it matters on the network, its place in the comparison kept in
 * step.
 */
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"

#include <cstring>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Math/VectorComponents.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

namespace {

// The value follows the command directly, so the command must end in its own space.
void addVectorLine(std::string& text, const char* command, const Vec3& v) {
    text += command;
    text += ConsoleType<Vec3>::format(v);
    text += "\n";
}

}  // namespace

IBase* RotationalBundleTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<RotationalBundleTemplate>(iid, outer);
}

// The pointer comes back untyped, so a caller must cast it to exactly the class it asked for, as
// networkedAlike does.
void* RotationalBundleTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_RotationalBundleTemplate ? this : BundleTemplate::queryImplementation(classId);
}

// Floats are compared exactly. Pivot, continuous speed, stabilization, speed-dependent yaw and
// excess input are not compared, so templates that differ only there count as alike. A null or a
// template of another class gives false, even when both are null.
bool RotationalBundleTemplate::networkedAlike(IObjectTemplate* a, IObjectTemplate* b) {
    auto* ra =
        a ? static_cast<RotationalBundleTemplate*>(a->queryImplementation(CID_RotationalBundleTemplate)) : nullptr;
    auto* rb =
        b ? static_cast<RotationalBundleTemplate*>(b->queryImplementation(CID_RotationalBundleTemplate)) : nullptr;
    if (ra == nullptr || rb == nullptr) return false;
    auto same = [](const Vec3& x, const Vec3& y) { return x.x == y.x && x.y == y.y && x.z == y.z; };
    return ra->getAutomaticReset() == rb->getAutomaticReset() && ra->getInputToYaw() == rb->getInputToYaw() &&
           ra->getInputToPitch() == rb->getInputToPitch() && ra->getInputToRoll() == rb->getInputToRoll() &&
           same(ra->getMinRotation(), rb->getMinRotation()) && same(ra->getMaxRotation(), rb->getMaxRotation()) &&
           same(ra->getMaxSpeed(), rb->getMaxSpeed()) && same(ra->getAcceleration(), rb->getAcceleration());
}

IObject* RotationalBundleTemplate::createObject() const {
    auto* bundle = new RotationalBundle(this);
    return bundle;
}

void RotationalBundleTemplate::setLesserYawAtSpeed(float speed) {
    // Written as a negated test so that NaN is turned away along with 0 and negative speeds.
    if (!(speed > 0.0f)) return;
    mLesserYawAtSpeed = speed;
    mHasLesserYawAtSpeed = true;
}

bool RotationalBundleTemplate::getPotentiallyMouseControlled() const {
    for (int axis = 0; axis < 3; ++axis) {
        const int input = getInputToAxis(axis);
        if (input == io::PIPitch || input == io::PIRoll || input == io::PIMouseLookX || input == io::PIMouseLookY)
            return true;
    }
    return false;
}

bool RotationalBundleTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::string text;
    if (anyComponentBeyond(mMinRotation, kScriptTolerance))
        addVectorLine(text, "ObjectTemplate.setMinRotation ", mMinRotation);
    if (anyComponentBeyond(mMaxRotation, kScriptTolerance))
        addVectorLine(text, "ObjectTemplate.setMaxRotation ", mMaxRotation);
    if (anyComponentBeyond(mPivotPosition, kScriptTolerance))
        addVectorLine(text, "ObjectTemplate.setPivotPosition ", mPivotPosition);
    // These two default to 1 and 0.1 per axis, not 0. A top speed of 0 must be written, or the
    // template read back would keep 1.
    if (anyComponentOtherThan(mMaxSpeed, 1.0f)) addVectorLine(text, "ObjectTemplate.setMaxSpeed ", mMaxSpeed);
    if (anyComponentOtherThan(mAcceleration, 0.1f))
        addVectorLine(text, "ObjectTemplate.setAcceleration ", mAcceleration);
    if (anyComponentBeyond(mContinousRotationSpeed, kScriptTolerance))
        addVectorLine(text, "ObjectTemplate.setContinousRotationSpeed ", mContinousRotationSpeed);
    const struct {
        const char* command;
        int input;
    } inputs[] = {{"ObjectTemplate.setInputToYaw ", mInputToYaw},
                  {"ObjectTemplate.setInputToPitch ", mInputToPitch},
                  {"ObjectTemplate.setInputToRoll ", mInputToRoll}};
    for (const auto& line : inputs) {
        if (line.input == io::PINone) continue;
        // An input of no constant is written as its number: without a word the line would read
        // back as a query.
        std::ostringstream value;
        if (io::playerInputBareName(line.input) != nullptr)
            value << static_cast<io::PlayerInputMap>(line.input);
        else
            value << line.input;
        text += line.command + value.str() + "\n";
    }
    if (mAutomaticReset) text += "ObjectTemplate.setAutomaticReset 1\n";
    if (mAutomaticYawStabilization) text += "ObjectTemplate.automaticYawStabilization 1\n";
    if (mAutomaticPitchStabilization) text += "ObjectTemplate.automaticPitchStabilization 1\n";
    // The setter stores only values above 0, so a nonzero value also means the switch is on.
    if (mLesserYawAtSpeed != 0.0f)
        text += "ObjectTemplate.setLesserYawAtSpeed " + ConsoleType<float>::format(mLesserYawAtSpeed) + "\n";
    if (mRememberExcessInput) text += "ObjectTemplate.rememberExcessInput 1\n";
    return writeScriptText(stream, text);
}

}  // namespace vosk::zarn::world
