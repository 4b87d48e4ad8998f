#pragma once
// What the vehicle parts share: the gravity scale of their formulas, the terrain and water heights
// under a point, the script writer of their templates, the searches up an object's parent chain
// and over its direct children, the template messages, and the attaching of their own physics
// node kinds.
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/TemplateMessages.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::zarn::world {

class IPhysicsNode;
class IObjectTemplate;

// Vehicle-part formulas are written for a gravity of -9.82: the physics system's gravity over that
// (the default gravity, -14.73, gives 1.5).
inline constexpr float kReferenceGravity = -9.82f;
float currentGravity();
inline float gravityScale() { return currentGravity() / kReferenceGravity; }

// The terrain's water surface and ground heights at (x, z); without a terrain the water lies far
// below everything and the ground at 0.
float waterLevelAt(float x, float z);
float groundHeightAt(float x, float z);

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 scaled(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }
inline Vec3 row(const Mat4& m, int r) { return Vec3(m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]); }
inline void setRow(Mat4& m, int r, const Vec3& v) {
    m.m[4 * r] = v.x;
    m.m[4 * r + 1] = v.y;
    m.m[4 * r + 2] = v.z;
}
// v.x * row0 + v.y * row1 + v.z * row2 of m.
inline Vec3 rotatedBy(const Vec3& v, const Mat4& m) {
    return scaled(row(m, 0), v.x) + scaled(row(m, 1), v.y) + scaled(row(m, 2), v.z);
}
inline float clampValue(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }
// Degrees to radians as the parts turn them: degrees x 0.017453292, kept within -1000..1000.
inline float partRadians(float degrees) { return clampValue(degrees * 0.017453292f, -1000.0f, 1000.0f); }
// The rotation about x by `degrees`: rows (1, 0, 0), (0, cos, sin), (0, -sin, cos).
Mat4 pitchRotation(float degrees);

// A template's script text: numbers as a text stream writes a double by default, a vector as three
// such numbers joined by "/".
class ScriptLines {
public:
    // Room for the lines of a part, so that they are written without growing the text.
    ScriptLines() { mText.reserve(384); }
    ScriptLines& line(const char* command, float value);
    ScriptLines& line(const char* command, int value);
    ScriptLines& line(const char* command, const Vec3& value);
    ScriptLines& text(const std::string& line);
    // The command followed by the word.
    ScriptLines& line(const char* command, const char* word);
    const std::string& str() const { return mText; }

private:
    std::string mText;
};
std::string scriptNumber(float value);

// Writes the base template's lines (made by `base` into a buffer) followed by `own` in one write.
// False, with nothing written, when the base failed; else true when the stream took every byte.
bool writePartScript(io::IStream* stream, const std::function<bool(io::IStream*)>& base, const ScriptLines& own);

// The nearest object, `object` first and then up its composite parents, whose template's class is
// `classId`; null when there is none.
IObject* findUpByTemplateClass(IObject* object, uint32_t classId);
// Sends the message to every direct child whose template is of class `classId`.
void sendToChildrenOfClass(IObject* object, uint32_t classId, TemplateMessage message);

// Attaches a vehicle-part node made for the object: the node's composite object, the object's
// physics node component and the node manager's list. The object's component holds one reference,
// the creation's reference stays with the attachment until detachPartNode.
void attachPartNode(IPhysicsNode* node, ICompositeObject* object);
// Takes the object's physics node out of the manager, clears the component and drops the
// attachment's reference.
void detachPartNode(ICompositeObject* object);

}  // namespace vosk::zarn::world
