// The wheel-track database's nine "skidMark" commands: the limit of kept tracks (static), the skid
// marks' patch size, patch count, bump switch and the enable request as properties, then the
// textures, a material's extra width and a material's trigger levels as methods.
#include "Engine/GeomBase/GeomConsoleTypes.h"
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/WheelTrack.h"

namespace vosk::zarn::world {

EffectBindingList skidMarkCommands;

namespace {

WheelTrackDB& db() { return gWheelTrackDB; }

SetConsoleClassDefaults sSkidMarkDefaults("skidMark", c_fullAccess);

ConsoleProperty<uint32_t> sNumSkidMarks(skidMarkCommands, "numSkidMarks", &WheelTrackDB::getNumSkidMarks,
                                        &WheelTrackDB::setNumSkidMarks);
ConsoleProperty<float> sPatchSize(
    skidMarkCommands, "patchSize", [] { return db().getPatchSize(); }, [](float size) { db().setPatchSize(size); },
    kAlwaysActive);
ConsoleProperty<uint32_t> sNumPatches(
    skidMarkCommands, "numPatches", [] { return db().getNumPatches(); },
    [](uint32_t count) { db().setNumPatches(count); }, kAlwaysActive);
ConsoleProperty<bool> sShowBump(
    skidMarkCommands, "showBump", [] { return db().getShowBump(); }, [](bool on) { db().setShowBump(on); },
    kAlwaysActive);
ConsoleProperty<bool> sSkidMarkEnable(
    skidMarkCommands, "enable", [] { return db().getEnable(); }, [](bool on) { db().setEnable(on ? 1 : 0); },
    kAlwaysActive);
ConsoleMethod<void(std::string)> sSetSkidMarkTexture(
    skidMarkCommands, "setTexture", [](std::string name) { db().setTexture(name); }, kAlwaysActive);
ConsoleMethod<void(std::string)> sSetSkidMarkBumpTexture(
    skidMarkCommands, "setBumpTexture", [](std::string name) { db().setBumpTexture(name); }, kAlwaysActive);
// The material is the first number truncated toward zero; one outside 0 to 31 is ignored.
ConsoleMethod<void(float, float)> sSetMaterialSkidMarkExtraWidth(
    skidMarkCommands, "setMaterialSkidMarkExtraWidth",
    [](float material, float width) {
        if (material > -1.0f && material < float(WheelTrackDB::NumMaterials))
            db().setMaterialSkidMarkExtraWidth(uint32_t(material), width);
    },
    kAlwaysActive);
ConsoleMethod<void(uint32_t, float, float, float, float)> sSetMaterialTrigLevels(
    skidMarkCommands, "setMaterialTrigLevels",
    [](uint32_t material, float l0, float l1, float l2, float l3) {
        db().setMaterialTrigLevels(material, l0, l1, l2, l3);
    },
    kAlwaysActive);

}  // namespace

}  // namespace vosk::zarn::world
