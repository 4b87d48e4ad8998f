// The module table of the start-up unit.
#include "Server/ModuleTable.h"

#include "RERiruVodOrez/Program/QVModule.h"
#include "QvMenu/MenuModule.h"
#include "Engine/IoResource/ResourceModule.h"
#include "Engine/Rend/RendModule.h"
#include "Engine/RendNullD/NullDModule.h"
#include "Engine/RendMisc/MiscModule.h"
#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/GeomBase/BaseModule.h"
#include "Engine/GeomPatchTerrain/PatchTerrainModule.h"
#include "Engine/GeomRoamTerrain/RoamTerrainModule.h"
#include "Engine/GeomCollision/CollisionModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"
#include "Engine/WorldObjTemplVehicle/ObjTemplVehicleModule.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "Engine/WorldObjTemplLod/ObjTemplLodModule.h"
#include "Engine/WorldObjTemplPortal/ObjTemplPortalModule.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "Engine/WorldObject/PlayerModule.h"
#include "Engine/WorldObjTemplFx/FxModule.h"
#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/ToolObject/ObjectModule.h"
#include "Engine/ToolTerrain/TerrainModule.h"
#include "Engine/ToolBenchmark/ToolBenchmarkModule.h"
#include "Engine/ToolObjectAssembler/Assembler/ObjectAssemblerModule.h"
#include "Engine/ToolObjectAssembler/Assembler/ObjectEditorModule.h"
#include "QVMaterialSystem/Module/QVMaterialSystemModule.h"
#include "QVScoreSystem/ScoreSystemModule.h"
#include "AI/Module/AIModule.h"
#include "QVSpawnSystem/Module/QVSpawnSystemModule.h"
#include "Engine/GameMenu/MenuModule.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoNetwork/NetworkModule.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/IoResource/IoModule.h"
#include "engine/console/MathModule.h"
#include "Engine/Tool/ToolModule.h"
#include "Engine/Core/CoreModule.h"

namespace vosk::qv {

// The array length is fixed by ModuleTableSize, so the constant and this list change together: an
// entry too many does not compile, and an entry too few leaves an extra null at the end, which a
// walk to the first null would not notice. The 41 modules are constructed in the order listed,
// during static initialisation. Their constructors must therefore not count on global objects of
// other source files, whose initialisation order is not fixed against this one. The pointers are
// const but the modules are not, so main can hand the table to Setup, which works on these same
// instances.
zarn::IModule* const moduleTable[ModuleTableSize + 1] = {
    new vosk::qv::Module(),
    new vosk::zarn::Module(),
    new vosk::zarn::MathModule(),
    new vosk::zarn::io::Module(),
    new vosk::zarn::io::FileModule(),
    new vosk::qv::menu::MenuModule(),
    new vosk::zarn::io::ResourceModule(),
    new vosk::zarn::rend::Module(),
    new vosk::zarn::rend::NullDModule(),
    new vosk::zarn::rend::MiscModule(),
    new vosk::zarn::geom::Module(),
    new vosk::zarn::geom::BaseModule(),
    new vosk::zarn::geom::PatchTerrainModule(),
    new vosk::zarn::geom::RoamTerrainModule(),
    new vosk::zarn::geom::CollisionModule(),
    new vosk::zarn::world::WorldModule(),
    new vosk::zarn::world::ObjectModule(),
    new vosk::zarn::world::ObjTemplBaseModule(),
    new vosk::zarn::world::ObjTemplFxModule(),
    new vosk::zarn::world::ObjTemplVehicleModule(),
    new vosk::zarn::world::ObjTemplNetworkModule(),
    new vosk::zarn::world::ObjTemplQVModule(),
    new vosk::zarn::world::ObjTemplLodModule(),
    new vosk::zarn::world::ObjTemplPortalModule(),
    new vosk::zarn::world::PhysicsModule(),
    new vosk::zarn::world::PlayerModule(),
    new vosk::zarn::fx::Module(),
    new vosk::zarn::animationTools::AnimModule(),
    new vosk::zarn::tool::ObjectModule(),
    new vosk::zarn::tool::TerrainModule(),
    new vosk::zarn::tool::ToolModule(),
    new vosk::zarn::tool::ToolBenchmarkModule(),
    new vosk::zarn::tool::ObjectAssemblerModule(),
    new vosk::zarn::tool::ObjectEditorModule(),
    new vosk::zarn::io::NetworkModule(),
    new vosk::zarn::io::ProtocolModule(),
    new vosk::zarn::world::QVMaterialSystemModule(),
    new vosk::zarn::world::ScoreSystemModule(),
    new vosk::qv::ai::Module(),
    new vosk::qv::QVSpawnSystemModule(),
    new vosk::zarn::menu::Module(),
    nullptr,
};

}  // namespace vosk::qv
