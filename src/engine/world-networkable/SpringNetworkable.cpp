/*
 * Replicates a spring's position and its node's displacement. sample() fills a record and raises
 * the single mask bit when the position differs from the previous record; writeFields() and
 * readFields() carry both vectors under that bit, and apply() puts a received record into the
 * spring. A change of displacement alone raises no bit, so it travels only along with a new
 * position. Writer and reader must agree on vector order, origin and precision, since the stream
 * holds nothing to tell them apart.
 */
#include "engine/world-networkable/SpringNetworkable.h"

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObjTemplVehicle/Spring.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

namespace {

const float kSpringOrigin[3] = {0.0f, 0.0f, 0.0f};

// Row 3 of the matrix holds the translation.
Vec3 springTranslation(const IObject* object) {
    const Mat4& m = sampledTransformation(object);
    return Vec3(m(3, 0), m(3, 1), m(3, 2));
}

void writeSpringVector(io::BitStream& stream, const Vec3& v) {
    const float p[3] = {v.x, v.y, v.z};
    stream.writeHighCompressedVector(p, kSpringOrigin, SpringNetworkable::kPrecision);
}

// The vector is stored before the finite check, so after a refusal the record already holds the
// values read.
void readSpringVector(io::BitStream& stream, Vec3& v) {
    float p[3] = {0.0f, 0.0f, 0.0f};
    stream.readHighCompressedVector(p, kSpringOrigin, SpringNetworkable::kPrecision);
    v = Vec3(p[0], p[1], p[2]);
    refuseUnlessFinite(stream, v);
}

std::ostream& operator<<(std::ostream& out, const Vec3& v) { return out << v.x << "/" << v.y << "/" << v.z; }

}  // namespace

PhysicsSpring* SpringNetworkable::springNode() const {
    return mObject != nullptr ? mSpringNode(mObject->getPhysicsNode()) : nullptr;
}

// The mask is dropped because the call is made for the record it fills: its feedback is what later
// received records inherit.
bool SpringNetworkable::init(void* object) {
    if (!NetworkableComponent::init(object)) return false;
    unsigned int ignored = 0;
    updateStateMask(&ignored);
    return true;
}

bool SpringNetworkable::everyUpdateIsFirst() const {
    return mNetworkableInfo != nullptr && mNetworkableInfo->getPredictionMode() == io::PMUsePhysics;
}

// Unlike other kinds a spring is sampled whatever its flags; one without a node only moves on.
void SpringNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const {
    // Without a node the record and the mask stay as they came in.
    const PhysicsSpring* node = springNode();
    if (node == nullptr) return;
    record.position = springTranslation(mObject);
    if (!sameVector(record.position, previous.position)) mask |= SMPosition;
    record.displacement = node->getDisplacement();
    record.feedback = node->getFeedback();
}

void SpringNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    if ((mask & SMPosition) == 0) return;
    writeSpringVector(stream, record.position);
    writeSpringVector(stream, record.displacement);
}

void SpringNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const {
    if ((mask & SMPosition) == 0) return;
    readSpringVector(stream, record.position);
    readSpringVector(stream, record.displacement);
}

// The spring fix: a first update puts the received state into the spring and its node; the
// feedback is the record's own copy.
void SpringNetworkable::apply(const UPDATE& record, unsigned int mask, bool first) {
    // A later update, or one without the position bit, leaves the spring alone.
    if (!first || (mask & SMPosition) == 0 || !globalUseSpringFix) return;
    PhysicsSpring* node = springNode();
    if (node == nullptr) return;
    // A node was found, so mObject cannot be null here.
    mObject->setRelativePosition(record.position);
    node->setDisplacement(record.displacement);
    node->feedbackLoop(record.feedback);
}

void SpringNetworkable::dumpState(int state) const {
    const IObjectTemplate* t = mObject != nullptr ? mObject->getTemplate() : nullptr;
    streamDebug() << "state " << state << " for " << (t != nullptr ? t->getName() : std::string());
    const PhysicsSpring* node = springNode();
    // Without a node the dump ends after the state line.
    if (node == nullptr) return;
    streamDebug() << "childPos " << springTranslation(mObject);
    streamDebug() << "mPrevSpringLength " << node->getDisplacement();
    streamDebug() << "mFeedBack " << node->getFeedback();
}

template class NetworkableComponent<SpringNetworkable>;

}  // namespace vosk::zarn::world
