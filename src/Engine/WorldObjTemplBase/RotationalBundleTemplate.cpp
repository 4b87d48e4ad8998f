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

// The inputs that have a text form, with their names without the "c_" of the script constant.
const struct {
    io::PlayerInputMap value;
    const char* name;
} kInputNames[] = {
    {io::PIYaw, "PIYaw"},
    {io::PIPitch, "PIPitch"},
    {io::PIRoll, "PIRoll"},
    {io::PIThrottle, "PIThrottle"},
    {io::PIMouseLookX, "PIMouseLookX"},
    {io::PIMouseLookY, "PIMouseLookY"},
    {io::PICameraX, "PICameraX"},
    {io::PICameraY, "PICameraY"},
    {io::PIFire, "PIFire"},
    {io::PIAction, "PIAction"},
    {io::PIUse, "PIUse"},
    {io::PIMouseLook, "PIMouseLook"},
    {io::PIWalk, "PIWalk"},
    {io::PIRun, "PIRun"},
    {io::PIMenuSelect1, "PIMenuSelect1"},
    {io::PIMenuSelect2, "PIMenuSelect2"},
    {io::PIMenuSelect3, "PIMenuSelect3"},
    {io::PIMenuSelect4, "PIMenuSelect4"},
    {io::PIMenuSelect5, "PIMenuSelect5"},
    {io::PIMenuSelect6, "PIMenuSelect6"},
    {io::PIMenuSelect7, "PIMenuSelect7"},
    {io::PIMenuSelect8, "PIMenuSelect8"},
    {io::PIMenuSelect9, "PIMenuSelect9"},
    {io::PIAltFire, "PIAltFire"},
    {io::PIReload, "PIReload"},
    {io::PIDrop, "PIDrop"},
    {io::PIToggleCameraMode, "PIToggleCameraMode"},
    {io::PIToggleCamera, "PIToggleCamera"},
    {io::PILie, "PILie"},
    {io::PICrouch, "PICrouch"},
    {io::PISayAll, "PISayAll"},
    {io::PISayTeam, "PISayTeam"},
    {io::PINextItem, "PINextItem"},
    {io::PIPrevItem, "PIPrevItem"},
    {io::PICommunication, "PICommunication"},
    {io::PIMap, "PIMap"},
    {io::PIZoomMap, "PIZoomMap"},
    {io::PINone, "PINone"},
};

void addVectorLine(std::string& text, const char* command, const Vec3& v) {
    text += command;
    text += ConsoleType<Vec3>::format(v);
    text += "\n";
}

}  // namespace

namespace {
bool hasInputName(int input) {
    for (const auto& entry : kInputNames)
        if (entry.value == input) return true;
    return false;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, io::PlayerInputMap input) {
    for (const auto& entry : kInputNames)
        if (entry.value == input) return out << "c_" << entry.name;
    streamWarning() << "Error: Unknown PlayerInputMap";
    return out;
}

std::istream& operator>>(std::istream& in, io::PlayerInputMap& input) {
    std::string word;
    in >> word;
    for (const auto& entry : kInputNames) {
        if (word == entry.name) {
            input = entry.value;
            return in;
        }
    }
    input = static_cast<io::PlayerInputMap>(-1);
    streamWarning() << "Error: " << word << " is not a known PlayerInputMap";
    return in;
}

IBase* RotationalBundleTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<RotationalBundleTemplate>(iid, outer);
}

void* RotationalBundleTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_RotationalBundleTemplate ? this : BundleTemplate::queryImplementation(classId);
}

bool RotationalBundleTemplate::networkedAlike(IObjectTemplate* a, IObjectTemplate* b) {
    auto* ra = a ? static_cast<RotationalBundleTemplate*>(a->queryImplementation(CID_RotationalBundleTemplate)) : nullptr;
    auto* rb = b ? static_cast<RotationalBundleTemplate*>(b->queryImplementation(CID_RotationalBundleTemplate)) : nullptr;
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
        if (hasInputName(line.input))
            value << static_cast<io::PlayerInputMap>(line.input);
        else
            value << line.input;
        text += line.command + value.str() + "\n";
    }
    if (mAutomaticReset) text += "ObjectTemplate.setAutomaticReset 1\n";
    if (mAutomaticYawStabilization) text += "ObjectTemplate.automaticYawStabilization 1\n";
    if (mAutomaticPitchStabilization) text += "ObjectTemplate.automaticPitchStabilization 1\n";
    if (mLesserYawAtSpeed != 0.0f)
        text += "ObjectTemplate.setLesserYawAtSpeed " + ConsoleType<float>::format(mLesserYawAtSpeed) + "\n";
    if (mRememberExcessInput) text += "ObjectTemplate.rememberExcessInput 1\n";
    return writeScriptText(stream, text);
}

}  // namespace vosk::zarn::world
