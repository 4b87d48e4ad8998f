/*
 * Packs and unpacks three object events, logs them, and for the two creating ones passes the
 * remote side's receipt on to the game. Each serialize writes the event type first, while the
 * matching deSerialize starts at the field after it, so the type must already have been taken from
 * the stream. From there the two must agree field by field in order and width.
 * eventReceivedByRemote reads the ids from the event itself, so they must still hold the values
 * that were sent when the receipt comes in.
 */
#include "REZudizUruruz/ObjectEvents.h"

#include <bit>
#include <ostream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::qv {

using zarn::io::BitStream;

namespace {

constexpr const char* kEventSource = "REZudizUruruz/GameEvent";

// Sends the bit pattern of each float, not a rounded value, so readVector gets back exactly the
// same numbers. A vector takes 96 bits.
void writeVector(BitStream* stream, const zarn::Vec3& v) {
    stream->writeUInt(std::bit_cast<uint32_t>(v.x), 32);
    stream->writeUInt(std::bit_cast<uint32_t>(v.y), 32);
    stream->writeUInt(std::bit_cast<uint32_t>(v.z), 32);
}

// The float's 32 bits, least significant first. A short stream fails without the per-field
// message and gives 0.
float readRawFloat(BitStream* stream) {
    unsigned char b[4] = {};
    if (!stream->readBits(b, 32)) return 0.0f;
    // Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or
    // more, which every negative float has, would be shifted into the sign bit. For example 1.0f
    // is 0x3F800000 and arrives as the bytes 00 00 80 3F.
    return std::bit_cast<float>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

zarn::Vec3 readVector(BitStream* stream) {
    zarn::Vec3 v(0.0f, 0.0f, 0.0f);
    // Separate statements fix the order x, y, z; as constructor arguments the three reads could
    // run in any order.
    v.x = readRawFloat(stream);
    v.y = readRawFloat(stream);
    v.z = readRawFloat(stream);
    return v;
}

// The name of the template with the id, for a log line; an unknown template is reported and
// gives nothing.
std::string templateName(uint32_t tId) {
    const zarn::world::IObjectTemplate* objectTemplate =
        zarn::world::objectTemplateManager != nullptr ? zarn::world::objectTemplateManager->getTemplate(tId) : nullptr;
    if (objectTemplate != nullptr) return objectTemplate->getName();
    zarn::Debug report(zarn::DTAssert, kEventSource, __LINE__, "objectTemplate");
    report << "Template not found " << tId;
    return std::string();
}

}  // namespace

// ---- CreateObjectEvent -------------------------------------------------------------------------

void CreateObjectEvent::logInfo(bool sent, int connectionId) {
    // Looked up before the log line is started, so that a report about an unknown template does
    // not fall in the middle of it.
    const std::string name = templateName(tId);
    logLine(sent, connectionId) << "with id:" << objectId << " tId:" << tId << "/" << name;
}

bool CreateObjectEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(tId, 32);
    stream->writeUInt(objectId, 16);
    stream->writeBool(hasTransform);
    // Without a placement the fields after the type take 32 + 16 + 1 = 49 bits; the two vectors
    // bring that to 241.
    if (hasTransform) {
        writeVector(stream, position);
        writeVector(stream, rotation);
    }
    return endStreaming(stream);
}

bool CreateObjectEvent::deSerialize(BitStream* stream) {
    tId = stream->readUInt(32);
    objectId = static_cast<uint16_t>(stream->readUInt(16));
    hasTransform = stream->readBool();
    // Assigned in both cases, so an event object that is read into again does not keep an earlier
    // placement.
    position = hasTransform ? readVector(stream) : zarn::Vec3(0.0f, 0.0f, 0.0f);
    rotation = hasTransform ? readVector(stream) : zarn::Vec3(0.0f, 0.0f, 0.0f);
    return endStreaming(stream);
}

void CreateObjectEvent::eventReceivedByRemote(void* connectionId) {
    IGameNetworked* networked = getGameNetworked();
    // The pointer is read as the address of an int, so the caller has to pass exactly that.
    // Without a game or a connection the receipt has no effect.
    if (networked != nullptr && connectionId != nullptr)
        networked->confirmGhost(*static_cast<const int*>(connectionId), objectId);
}

// ---- CreateMultipleObjectsEvent ----------------------------------------------------------------

void CreateMultipleObjectsEvent::logInfo(bool sent, int connectionId) {
    const std::string name = templateName(tId);
    logLine(sent, connectionId) << "with id:" << objectId << " tId:" << tId << "/" << name
                                << " numObjects:" << numObjects;
}

bool CreateMultipleObjectsEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(tId, 32);
    stream->writeUInt(objectId, 16);
    if (numObjects > kMaxObjects) {
        zarn::streamWarning() << "Too many objects in createMultipleObjectsEvent";
        stream->clearError();
        return false;
    }
    stream->writeUInt(static_cast<uint32_t>(numObjects), 4);
    return endStreaming(stream);
}

bool CreateMultipleObjectsEvent::deSerialize(BitStream* stream) {
    tId = stream->readUInt(32);
    objectId = static_cast<uint16_t>(stream->readUInt(16));
    // Four bits give 0 to 15, so a count that was read never exceeds kMaxObjects.
    numObjects = static_cast<int32_t>(stream->readUInt(4));
    return endStreaming(stream);
}

void CreateMultipleObjectsEvent::eventReceivedByRemote(void* connectionId) {
    IGameNetworked* networked = getGameNetworked();
    if (networked == nullptr || connectionId == nullptr) return;
    const int connection = *static_cast<const int*>(connectionId);
    // Confirms each id of the run on its own: objectId 200 with numObjects 3 confirms 200, 201 and
    // 202, and a count of 0 confirms nothing. The cast keeps the sum within the 16 bits of a
    // network id.
    for (int32_t i = 0; i < numObjects; ++i) networked->confirmGhost(connection, static_cast<uint16_t>(objectId + i));
}

// ---- DestroyObjectEvent ------------------------------------------------------------------------

void DestroyObjectEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " objectId:" << objectId;
}

// The network id alone names the object, so no template id travels with it.
bool DestroyObjectEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(objectId, 16);
    return endStreaming(stream);
}

bool DestroyObjectEvent::deSerialize(BitStream* stream) {
    objectId = static_cast<uint16_t>(stream->readUInt(16));
    return endStreaming(stream);
}

}  // namespace vosk::qv
