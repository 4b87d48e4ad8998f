// The in-game map's painting: the frame of one paint, the nine tiles, the icon lists of players,
// vehicles, flags and control points, the own ring, the spawn dots and the frame picture, with the
// icon placement helpers.
#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/MapGame.h"
#include "QvMenu/MenuMapNode.h"
#include "QvMenu/MenuMapPaintFrame.h"
#include "QvMenu/QvMenu.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/Item.h"
#include "Engine/Core/Locale.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/SonarObject.h"
#include "menuframework/Effect.h"
#include "menuframework/System.h"

namespace vosk::qv {

namespace {

using zarn::world::IObject;
using zarn::world::IPlayer;
using zarn::world::IPlayerControlObject;

// One queued icon: its offset from the centre, colour, size, rotation and picture.
struct MapIcon {
    // Offsets are in map widths, so 1 spans one whole tile of the level map. The frame's matrix
    // turns them into screen positions only when the icon is painted.
    float du, dv;
    mosk::Color colour;
    float size;
    float rotation;
    int picture;
};

constexpr int kIconLists = 12;
// The values are also the paint order: onPaint goes through the lists from 0 upwards, so a higher
// number lies on top. The own icon therefore covers all other queued icons, while the own ring
// stays beneath vehicles, team mates and flags.
enum MapList : int {
    MLOther = 0,
    MLOwnRing = 1,
    MLVehicles = 2,
    MLTeam = 3,
    MLFlags = 4,
    MLControlPoints = 5,
    MLMedics = 6,
    MLEngineers = 7,
    MLCameras = 8,
    MLSonar = 9,
    MLOwn = 10
};
// The paint's lists, emptied by every paint with their storage kept.
std::vector<MapIcon> sIconLists[kIconLists];

const mosk::Color kMapGrey(0.75f, 0.75f, 0.75f, 1.0f);
const mosk::Color kMapVehicleGrey(0.574219f, 0.574219f, 0.574219f, 1.0f);
const mosk::Color kMapWhite(1.0f, 1.0f, 1.0f, 1.0f);
const mosk::Color kMapFlashYellow(1.0f, 1.0f, 0.0f, 1.0f);
const mosk::Color kMapOwnRingAxis(0.835938f, 0.175781f, 0.175781f, 1.0f);
const mosk::Color kMapOwnRingAllies(0.328125f, 0.558594f, 0.914063f, 1.0f);

// The object a player has on foot. Comparing it with getVehicle() is how queuePlayers and
// queueVehicles tell a walking player from a rider; when it is null, a player who controls
// something counts as riding.
IObject* defaultVehicleOf(IPlayer* player) {
    return menu::mapGame != nullptr ? menu::mapGame->getDefaultVehicle(player) : nullptr;
}

// The object's armour hit points; false without an armour component.
bool hitPointsOf(IObject* object, float& hitPoints) {
    auto* armour = object != nullptr ? static_cast<zarn::world::IArmor*>(
                                           object->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor))
                                     : nullptr;
    // On false the caller's variable stays as it was, and the callers judge it differently:
    // queuePlayers keeps a player without armour, queueVehicles drops such a vehicle.
    if (armour == nullptr) return false;
    hitPoints = armour->getHitPoints();
    return true;
}

zarn::world::IPlayerControlObjectTemplate* vehicleTemplateOf(IObject* object) {
    zarn::world::IObjectTemplate* objectTemplate = object != nullptr ? object->getTemplate() : nullptr;
    if (objectTemplate == nullptr) return nullptr;
    // The cast holds only for the interface id asked for in the same statement; the two have to
    // change together.
    return static_cast<zarn::world::IPlayerControlObjectTemplate*>(
        objectTemplate->queryInterface(zarn::world::IID_IPlayerControlObjectTemplate));
}

IPlayerControlObject* controlOf(IObject* object) {
    return object != nullptr
               ? static_cast<IPlayerControlObject*>(object->queryInterface(zarn::world::IID_IPlayerControlObject))
               : nullptr;
}

// The angle of the object's forward axis on the ground, measured from +z towards +x: forward (0,
// 0, 1) gives 0 and forward (1, 0, 0) gives pi/2. An axis that points straight up or down has no
// such angle, which onPaint handles apart for the own ring.
float headingOf(const IObject* object) {
    const zarn::Mat4& m = object->getAbsoluteTransformation();
    return std::atan2(m[8], m[10]);
}

// Blending with source alpha over the rest, the other settings off, one colour at every corner.
void prepareMapQuad(mosk::PaintData& quad, const mosk::Color& colour, mosk::Rectangle* clip) {
    quad.clip = clip;
    quad.enabled = 1;
    quad.sourceBlend = 7;
    quad.destinationBlend = 8;
    quad.reserved0 = quad.reserved1 = quad.reserved2 = 0;
    for (mosk::Vertex& v : quad.vertices) v.color = colour;
}

void setCorner(mosk::PaintData& quad, int corner, float x, float y, float z) {
    quad.vertices[corner].position = mosk::Coordinate3(x, y, z);
}

}  // namespace

// ---- Placement helpers ----

void MenuMapNode::getIconPos(float* du, float* dv, float cu, float cv) {
    // Fullscreen pins icons just inside the map's edge. The range of dv lies one map lower than
    // that of du, and the wrap in paintObjectSonar brings it back: -1.49 becomes -0.49 and -0.51
    // becomes 0.49. Staying short of the half matters, since -1.51 would wrap to 0.49 and land on
    // the opposite edge.
    if (mFullscreen) {
        *du = std::clamp(*du, -0.49f, 0.49f);
        *dv = std::clamp(*dv, -1.49f, -0.51f);
        return;
    }
    // The limits hold v in places 0 and 1 and u in places 2 and 3, the reverse of the argument
    // order. mZoomWindow is laid out in the same way.
    if (cv < mCentreLimits[0])
        *dv -= std::fabs(cv) - mCentreLimits[0];
    else if (cv > mCentreLimits[1])
        *dv -= std::fabs(cv) - mCentreLimits[1];
    if (cu < mCentreLimits[2])
        *du -= std::fabs(cu) - mCentreLimits[2];
    else if (cu > mCentreLimits[3])
        *du -= std::fabs(cu) - mCentreLimits[3];
}

void MenuMapNode::translateIconPos(float cu, float cv, float* du, float* dv) {
    // The zoom window is applied after the centre correction, so an icon that would leave the
    // window stops at its border. The paint uses this for the own icon and own vehicle only; other
    // icons go through getIconPos alone. In each pair of the window the first value must not
    // exceed the second, as std::clamp requires.
    getIconPos(du, dv, cu, cv);
    if (mFullscreen) return;
    *dv = std::clamp(*dv, mZoomWindow[0], mZoomWindow[1]);
    *du = std::clamp(*du, mZoomWindow[2], mZoomWindow[3]);
}

void MenuMapNode::getVehicleIcon(IObject* object, int* picture, float* size) {
    zarn::world::IPlayerControlObjectTemplate* vehicle = vehicleTemplateOf(object);
    if (vehicle == nullptr) {
        *picture = 0;
        // The size is left untouched here, so callers must give it a value beforehand, as
        // queueVehicles does with 16. Picture 0 makes the later paint skip the icon.
        return;
    }
    *picture = mSystem != nullptr ? mSystem->pictureHandle(vehicle->getMinimapIcon().c_str()) : 0;
    *size = static_cast<float>(vehicle->getMinimapIconSize());
    // Only the zoomed small map scales vehicle icons, and the result is cut to a whole number:
    // size 16 at a target zoom of 1.3 gives 20.8 and then 20.
    if (mZoom != 1.5f && !mFullscreen) *size = std::trunc(*size * mTargetZoom);
}

bool MenuMapNode::alwasVisibleObject(IObject* object) {
    zarn::world::IPlayerControlObjectTemplate* vehicle = vehicleTemplateOf(object);
    if (vehicle == nullptr) return false;
    const int type = static_cast<int>(vehicle->getVehicleType());
    return type == 10 || type == 11 || type == 12;
}

void MenuMapNode::paintObject(float matrix[3][2], zarn::Vec2 offset, float rotation, float size, int picture,
                              mosk::System& system, mosk::Rectangle& clip, mosk::Color& colour,
                              mosk::EffectPipe& pipe) {
    paintObjectSonar(matrix, offset, rotation, size, size, picture, system, clip, colour, pipe);
}

void MenuMapNode::paintObjectSonar(float matrix[3][2], zarn::Vec2 offset, float rotation, float width, float height,
                                   int picture, mosk::System& system, mosk::Rectangle& clip, mosk::Color& colour,
                                   mosk::EffectPipe& pipe) {
    // Handle 0 stands for no picture throughout the map, so icons whose picture could not be found
    // may be queued and simply vanish here.
    if (picture == 0) return;
    // Wraps the offset to the nearest repeat of the map, from -0.5 up to but not including 0.5: an
    // icon 0.8 to the right is painted 0.2 to the left. This fits the repeated tiles of
    // paintTiles.
    const float du = offset.x - std::floor(offset.x + 0.5f);
    const float dv = offset.y - std::floor(offset.y + 0.5f);
    // The six matrix values are read in sequence as two rows of three: x uses [0][0], [0][1] and
    // the shift [1][0]; y uses [1][1], [2][0] and the shift [2][1]. Only the centre goes through
    // the matrix, so width and height are screen sizes and do not grow with the zoom by
    // themselves.
    const float sx = matrix[1][0] + du * matrix[0][0] + dv * matrix[0][1];
    const float sy = matrix[2][1] + du * matrix[1][1] + dv * matrix[2][0];
    mosk::PaintData quad;
    prepareMapQuad(quad, colour, &clip);
    const float hw = width / 2.0f, hh = height / 2.0f;
    setCorner(quad, mosk::PaintData::TopLeft, sx - hw, sy - hh, 0.0f);
    setCorner(quad, mosk::PaintData::TopRight, sx + hw, sy - hh, 0.0f);
    setCorner(quad, mosk::PaintData::BottomRight, sx + hw, sy + hh, 0.0f);
    setCorner(quad, mosk::PaintData::BottomLeft, sx - hw, sy + hh, 0.0f);
    // The corners are set upright first and then turned about the icon's own centre, so the
    // rotation does not move the icon on the map.
    quad.rotateZ(mosk::Coordinate2(sx, sy), rotation);
    pipe.picturePaint(system, picture, quad);
}

// ---- One paint ----

bool MenuMapNode::objectOffset(const PaintFrame& frame, IObject* object, float& du, float& dv) const {
    // On false du and dv keep their old values, so a caller must not use them. The height of the
    // object plays no part: only x and z of its position, elements 12 and 14, are handed to
    // mapPosition.
    if (object == nullptr) return false;
    const zarn::Mat4& m = object->getAbsoluteTransformation();
    float u = 0, v = 0;
    if (!mapPosition(m[12], m[14], u, v)) return false;
    du = u - frame.cu;
    dv = v - frame.cv;
    return true;
}

void MenuMapNode::queueIcon(int list, float du, float dv, const mosk::Color& colour, float size, float rotation,
                            int picture) {
    // Icons are stored rather than painted at once so that their list, not the order in which
    // objects are found, decides what covers what. The index must be below kIconLists.
    sIconLists[list].push_back({du, dv, colour, size, rotation, picture});
}

void MenuMapNode::onPaint(mosk::System& system, mosk::Mode& /*mode*/, mosk::Rectangle& rectangle,
                          mosk::Rectangle* /*parent*/, mosk::EffectPipe& pipe) {
    // Without a local player nothing is painted and no notice changes, so the HUD flags keep their
    // last state.
    IPlayer* local = mOwner != nullptr ? mOwner->getLocalPlayer() : nullptr;
    if (local == nullptr) return;
    PaintFrame frame;
    frame.system = &system;
    frame.rectangle = &rectangle;
    frame.pipe = &pipe;
    frame.local = local;
    frame.team = map_node::teamOf(local);
    frame.alive = map_node::aliveOf(local);
    frame.controlled = local->getVehicle();
    frame.seat = controlOf(frame.controlled);

    const float scale = zoomScale();
    viewCentre(frame.cu, frame.cv);
    const float g = std::clamp(mMapRotation, -1000.0f, 1000.0f);
    const float w = rectangle.size.x, h = rectangle.size.y;
    // Example without rotation: at scale 1, with a rectangle 200 wide starting at x 0, [0][0] is
    // 200 and [1][0] is 100, so an offset du of 0.25 lands at x 150. Scale 2 would put it at 200,
    // on the right edge.
    frame.matrix[0][0] = scale * w * std::cos(g);
    frame.matrix[0][1] = scale * h * std::sin(g);
    frame.matrix[1][0] = rectangle.position.x + w / 2.0f;
    frame.matrix[1][1] = -scale * w * std::sin(g);
    frame.matrix[2][0] = scale * h * std::cos(g);
    frame.matrix[2][1] = rectangle.position.y + h / 2.0f;
    // Has to come before anything is painted or queued, because tiles and icons are both offset
    // from this centre and would drift apart if it changed in between. Fullscreen keeps the centre
    // just as viewCentre gave it.
    if (!mFullscreen) {
        frame.cu = std::clamp(frame.cu, mCentreLimits[2], mCentreLimits[3]);
        frame.cv = std::clamp(frame.cv, mCentreLimits[0], mCentreLimits[1]);
    }

    paintTiles(frame);
    for (std::vector<MapIcon>& list : sIconLists) list.clear();
    // The queue calls do more than queue. They raise the HUD notices and fill the frame with who
    // is living, which call icons were shown and the area sums, so they have to run before the
    // code further down that reads these.
    queuePlayers(frame);
    if (mOwner != nullptr) {
        mOwner->enableMedicIcon(frame.medicShown);
        mOwner->enableEngineerIcon(frame.engineerShown);
    }
    queueVehicles(frame);
    queueFlags(frame);
    queueControlPoints(frame);
    supplyDepotNotices(frame);

    mosk::Color ring = frame.team == 1 ? kMapOwnRingAxis : frame.team == 2 ? kMapOwnRingAllies : kMapWhite;
    if (shouldFlash(local->getId()) && mBlinkOn) ring = kMapFlashYellow;
    // With nothing controlled the paint stops here. Tiles are painted and the HUD notices are up
    // to date, while the icons queued so far stay unpainted until the next paint clears them.
    if (frame.controlled == nullptr) return;

    if (frame.seat != nullptr) {
        if (frame.seat->getArtPos())
            scoutCameraNotices(frame);
        else if (mOwner != nullptr)
            mOwner->enableCameraIcon(false);
        // The sonar's sweep is painted at once and so lies beneath the queued icons, whereas its
        // contacts are queued in their own list. That is why this call must come before the lists
        // are painted.
        if (frame.seat->getSonarPos()) paintSonar(frame);
    }

    bool outside = false;
    outsideWorldNotice(frame, outside);
    // Replaces whatever alpha the ring colour had, the flashing yellow included, and must precede
    // the outside case, which makes the ring invisible during one half of the blink.
    ring.alpha = mSpawnInterface ? 0.5f * mAlpha : mAlpha;
    float ringSize = 32.0f;
    if (outside && mBlinkOn) {
        ringSize = 24.0f;
        ring.alpha = 0.0f;
    }
    float du = 0, dv = 0;
    if (objectOffset(frame, frame.controlled, du, dv)) {
        getIconPos(&du, &dv, frame.cu, frame.cv);
        const zarn::Mat4& m = frame.controlled->getAbsoluteTransformation();
        // When the object points straight up or down, elements 8 and 10 are zero and give no
        // heading, so the second axis is used in place of the forward one.
        const float heading = m[9] == 1.0f || m[9] == -1.0f ? std::atan2(m[4], m[6]) : std::atan2(m[8], m[10]);
        queueIcon(MLOwnRing, du, dv, ring, ringSize, mMapRotation - heading, mFixedPictures[POwnIcon]);
    }

    mosk::Rectangle noClip;
    // Painted only now, with every list complete. The spawn dots and the frame picture follow and
    // therefore lie over all of these icons.
    for (std::vector<MapIcon>& list : sIconLists)
        for (MapIcon& icon : list)
            paintObject(frame.matrix, zarn::Vec2(icon.du, icon.dv), icon.rotation, icon.size, icon.picture, system,
                        noClip, icon.colour, pipe);

    paintSpawnDots(frame);
    // Each side's tickets blink for what the other side holds: an allied sum of 100 or more makes
    // the axis tickets blink, and the reverse.
    bool axisBlink = frame.alliedSum >= 100, alliedBlink = frame.axisSum >= 100;
    if (QVSpawnPointManager* spawns =
            mSpawnInterface ? dynamic_cast<QVSpawnPointManager*>(zarn::world::spawnPointManager) : nullptr) {
        // In the spawn interface a side also blinks when it has neither a living player nor a
        // spawn group left. The living flags come from queuePlayers, which sets them for players
        // who control nothing as well.
        if (!frame.axisLiving && spawns->getGroupsForTeam(1).empty()) axisBlink = true;
        if (!frame.alliedLiving && spawns->getGroupsForTeam(2).empty()) alliedBlink = true;
    }
    if (mOwner != nullptr) {
        mOwner->setAxisTicketBlink(axisBlink);
        mOwner->setAlliedTicketBlink(alliedBlink);
    }
    // Only a map that is at or close to its small form gets the frame. It takes the plain
    // rectangle, without the matrix, so it neither turns nor zooms with the map.
    if (mFullscreenBlend < 0.1f && mFixedPictures[PFrame] != 0) {
        mosk::PaintData quad;
        prepareMapQuad(quad, kMapWhite, &rectangle);
        const float x = rectangle.position.x, y = rectangle.position.y, z = rectangle.depth;
        setCorner(quad, mosk::PaintData::TopLeft, x, y, z);
        setCorner(quad, mosk::PaintData::TopRight, x + w, y, z);
        setCorner(quad, mosk::PaintData::BottomRight, x + w, y + h, z);
        setCorner(quad, mosk::PaintData::BottomLeft, x, y + h, z);
        pipe.picturePaint(system, mFixedPictures[PFrame], quad);
    }
}

void MenuMapNode::paintTiles(PaintFrame& frame) {
    if (mLevelMapPicture == 0) return;
    // The level map is painted nine times, in its own place and once on each side and corner, so
    // that a view across an edge still finds picture there. With the centre at u 0.9 the middle
    // tile ends 0.1 to the right of it, and the tile {1, 0} fills the space beyond.
    static constexpr int kTiles[9][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    // Only the fullscreen map follows mAlpha. With mAlpha 0.5 and a modifier of 1 the tiles get
    // 0.4 in fullscreen and 1.0 in the small map.
    const mosk::Color colour(1.0f, 1.0f, 1.0f, mAlphaModifier * (mFullscreen ? 0.8f * mAlpha : 1.0f));
    const float(&a)[3][2] = frame.matrix;
    // The same mapping as in paintObjectSonar but without the wrap, which would fold the outer
    // tiles back onto the middle one. A change to the matrix layout has to be made in both.
    const auto screen = [&](float du, float dv, float& x, float& y) {
        x = a[1][0] + du * a[0][0] + dv * a[0][1];
        y = a[2][1] + du * a[1][1] + dv * a[2][0];
    };
    mosk::Rectangle noClip;
    for (const auto& tile : kTiles) {
        const float u0 = static_cast<float>(tile[0]) - frame.cu, v0 = static_cast<float>(tile[1]) - frame.cv;
        // The corners run round the tile, and their index is used directly as the quad's corner
        // number, so the order must not be changed on its own.
        const float corners[4][2] = {{u0, v0}, {u0 + 1.0f, v0}, {u0 + 1.0f, v0 + 1.0f}, {u0, v0 + 1.0f}};
        mosk::PaintData quad;
        prepareMapQuad(quad, colour, &noClip);
        for (int c = 0; c < 4; ++c) {
            float x = 0, y = 0;
            screen(corners[c][0], corners[c][1], x, y);
            setCorner(quad, c, x, y, frame.rectangle->depth);
        }
        frame.pipe->picturePaint(*frame.system, mLevelMapPicture, quad);
    }
}

void MenuMapNode::queuePlayers(PaintFrame& frame) {
    if (zarn::world::playerManager == nullptr) return;
    menu::SpawnInterface* spawnMenu = menu::hudManager != nullptr ? menu::hudManager->getSpawnInterface() : nullptr;
    IObject* localSoldier = defaultVehicleOf(frame.local);
    const bool localSoldierClass = localSoldier != nullptr && localSoldier->getTemplate() != nullptr &&
                                   localSoldier->getTemplate()->getClassID() == zarn::world::CID_QVSoldierTemplate;
    // Without a spawn menu the kit is -1, which matches neither 3 nor 4, so no calls for help are
    // shown.
    const int kitInEffect = spawnMenu != nullptr ? spawnMenu->getGameKit() : -1;
    const bool ctf = menu::mapGame != nullptr && menu::mapGame->isCaptureTheFlag();
    for (IPlayer* p : zarn::world::playerManager->getPlayers()) {
        if (p == nullptr || !map_node::aliveOf(p)) continue;
        const int team = map_node::teamOf(p);
        // Noted before the tests further down can skip the player, because the ticket blink needs
        // to know of every living player, drawn or not.
        if (team == 1) frame.axisLiving = true;
        if (team == 2) frame.alliedLiving = true;
        IObject* controlled = p->getVehicle();
        if (controlled == nullptr) continue;
        IObject* own = defaultVehicleOf(p);
        float hitPoints = 0;
        if (hitPointsOf(own, hitPoints) && hitPoints == 0.0f) continue;
        // Old calls are ended before getCall is asked below, so a call that has just run out is
        // not drawn again in this paint.
        expireCalls(p);

        int picture = mFixedPictures[PSoldier], list = MLOther;
        mosk::Color colour = kMapGrey;
        bool rotated = true, shown = true;
        double callTime = 0;
        const bool flagHolder = menu::mapGame != nullptr && menu::mapGame->getFlagHolder(p);
        const bool sameTeam = team == frame.team;
        // The first case that fits wins. In capture the flag a carrier comes before everything
        // else and is marked for both sides, with the picture of the opposing side's flag: a
        // carrier of team 1 gets the allied one.
        if (flagHolder && ctf) {
            if (team == 1 || team == 2) {
                picture = team == 1 ? mMapPicture[SAllied] : mMapPicture[SAxis];
                colour = kMapWhite;
                rotated = false;
            }
        } else if (p != frame.local && localSoldierClass && kitInEffect == 3 && menu::mapGame != nullptr &&
                   menu::mapGame->getCall(p, false, callTime)) {
            picture = mFixedPictures[PMedic];
            list = MLMedics;
            colour = kMapWhite;
            rotated = false;
            frame.medicShown = true;
        } else if (p != frame.local && localSoldierClass && kitInEffect == 4 && menu::mapGame != nullptr &&
                   menu::mapGame->getCall(p, true, callTime)) {
            picture = mFixedPictures[PEngineer];
            list = MLEngineers;
            colour = kMapWhite;
            rotated = false;
            frame.engineerShown = true;
        } else if (controlled != own) {
            // Riders get no icon of their own; queueVehicles marks the vehicle they sit in.
            shown = false;
        } else if (sameTeam && (team == 1 || team == 2)) {
            list = p == frame.local ? MLOwn : MLTeam;
            const bool buddy = isInBuddyList(p->getId());
            colour = team == 1 ? (buddy ? mAxisBuddyColor : mAxisColor) : (buddy ? mAlliedBuddyColor : mAlliedColor);
        } else if (!sameTeam) {
            shown = false;
        }
        // The debug map also draws what is hidden, in the grey and the soldier picture set at the
        // top of the loop.
        if (!shown && !mDebugMap) continue;

        colour.alpha = (mSpawnInterface ? 0.45f : 0.9f) * mAlpha;
        // Replaces the whole colour, alpha included, so a flashing icon shows at full strength.
        // Placed before the alpha line it would be faded like the rest.
        if (shouldFlash(p->getId()) && mBlinkOn) colour = kMapFlashYellow;
        float du = 0, dv = 0;
        if (!objectOffset(frame, controlled, du, dv)) continue;
        if (list == MLOwn)
            translateIconPos(frame.cu, frame.cv, &du, &dv);
        else
            getIconPos(&du, &dv, frame.cu, frame.cv);
        // Soldiers turn with their heading relative to the turned map, while flag and call
        // pictures stay upright.
        queueIcon(list, du, dv, colour, 16.0f, rotated ? mMapRotation - headingOf(controlled) : 0.0f, picture);
    }
}

void MenuMapNode::queueVehicles(PaintFrame& frame) {
    if (zarn::world::objectManager == nullptr) return;
    // A host or single player sees only vehicles within the view distance; elsewhere this limit is
    // not applied. With the limit on and nothing controlled there is no point to measure from, so
    // no vehicle is shown.
    const bool withinView = mOwner != nullptr && (mOwner->startingHost() || mOwner->isSingleplayerGame());
    const float viewDistance =
        withinView && menu::mapGame != nullptr ? menu::mapGame->getViewDistance(frame.local) : 0.0f;
    bool nearVehicle = false;
    for (const auto& entry : zarn::world::objectManager->getPcoMap()) {
        IObject* vehicle = entry.second;
        if (vehicle == nullptr || vehicle->queryInterface(zarn::world::IID_ICompositeObject) == nullptr) continue;
        float hitPoints = 0;
        // Written as a negated comparison so that a hit point value that is not a number is
        // refused too. Objects with a parent are left out because only the outermost object gets
        // an icon; its seats are looked at through getPcos below.
        if (!hitPointsOf(vehicle, hitPoints) || !(hitPoints > 0.0f) || vehicle->getParent() != nullptr ||
            (vehicle->mFlags & 1u) != 0 || vehicle->isObjectDestroyed())
            continue;
        if (withinView &&
            (frame.controlled == nullptr || map_node::distanceOf(frame.controlled, vehicle) > viewDistance))
            continue;
        // Comes before the team and seat rules, so a vehicle that gets no icon can still raise the
        // tool tip.
        vehicleNotice(frame, vehicle, nearVehicle);

        int picture = 0;
        float size = 16.0f;
        getVehicleIcon(vehicle, &picture, &size);
        mosk::Color colour = kMapVehicleGrey;
        int list = MLVehicles;
        bool shown = true;
        IPlayer* lastRider = nullptr;
        if (IPlayerControlObject* control = controlOf(vehicle)) {
            const auto* simple = dynamic_cast<const zarn::world::SimpleObject*>(vehicle);
            const int visibleFor = simple != nullptr ? simple->getMenuVisibleForTeam() : 0;
            // A value of 0 leaves the vehicle open to both teams. The rider loop below can still
            // overrule this with a rider of the player's own team.
            if (visibleFor != 0 && visibleFor != frame.team) shown = false;
            if (frame.seat != nullptr && frame.seat->getSubPos() && control->getTeam() != frame.team) shown = false;
            for (const auto& [position, part] : control->getPcos()) {
                IPlayer* rider = part != nullptr ? part->getOccupingPlayer() : nullptr;
                if (rider == nullptr) continue;
                lastRider = rider;
                // Once the local player is found in a seat the list stays MLOwn, whichever riders
                // follow.
                list = rider == frame.local || list == MLOwn ? MLOwn : MLVehicles;
                const int riderTeam = map_node::teamOf(rider);
                // Riders are taken in the order of getPcos and the last one settles it: one of
                // another team hides the vehicle, one of the own team shows it again a few lines
                // below. An empty vehicle stays as the rules above left it.
                if (rider->getVehicle() == defaultVehicleOf(rider) || riderTeam != frame.team) shown = false;
                if (riderTeam == frame.team) {
                    getVehicleIcon(vehicle, &picture, &size);
                    const bool buddy = isInBuddyList(rider->getId());
                    if (riderTeam == 1) colour = buddy ? mAxisBuddyColor : mAxisColor;
                    if (riderTeam == 2) colour = buddy ? mAlliedBuddyColor : mAlliedColor;
                    shown = true;
                }
            }
        }
        if (!shown && !mDebugMap) continue;
        colour.alpha = 0.9f * mAlpha;
        if (lastRider != nullptr && shouldFlash(lastRider->getId()) && mBlinkOn) colour = kMapFlashYellow;
        float du = 0, dv = 0;
        if (!objectOffset(frame, vehicle, du, dv)) continue;
        if (list == MLOwn)
            translateIconPos(frame.cu, frame.cv, &du, &dv);
        else
            getIconPos(&du, &dv, frame.cu, frame.cv);
        queueIcon(list, du, dv, colour, size, mMapRotation - headingOf(vehicle), picture);
    }
    // Has to wait for the end of the loop, since a single vehicle out of reach says nothing about
    // the others.
    vehicleNoticesDone(nearVehicle);
}

void MenuMapNode::queueFlags(PaintFrame& frame) {
    if (zarn::world::objectManager == nullptr) return;
    bool examined = false, near = false;
    for (IObject* flag : zarn::world::objectManager->getFlagVector()) {
        if (flag == nullptr) continue;
        int list = MLOther, picture = 0;
        mosk::Color colour = kMapGrey;
        bool rotated = true, shown = false;
        // A flag with this bit set keeps a null item, so it raises no notice and appears on the
        // debug map only.
        const auto* item =
            (flag->mFlags & 1u) == 0 ? dynamic_cast<const zarn::world::ItemTemplate*>(flag->getTemplate()) : nullptr;
        if (item != nullptr) {
            list = MLFlags;
            const int team = item->getTeam();
            if (team == 1 || team == 2) {
                // A lying or standing flag shows its own side's picture, the reverse of the choice
                // queuePlayers makes for a carrier.
                picture = team == 1 ? mMapPicture[SAxis] : mMapPicture[SAllied];
                colour = kMapWhite;
                rotated = false;
                shown = true;
            }
            flagNotice(frame, flag, *item, examined, near);
        }
        if (!shown && !mDebugMap) continue;
        colour.alpha = (mSpawnInterface ? 0.3f : 0.6f) * mAlpha;
        float du = 0, dv = 0;
        if (!objectOffset(frame, flag, du, dv)) continue;
        queueIcon(list, du, dv, colour, 16.0f, rotated ? mMapRotation - headingOf(flag) : 0.0f, picture);
    }
    flagNoticesDone(near);
}

void MenuMapNode::queueControlPoints(PaintFrame& frame) {
    if (zarn::world::objectManager == nullptr) return;
    bool near = false;
    for (IObject* object : zarn::world::objectManager->getControlPointVector()) {
        auto* point = dynamic_cast<zarn::world::ControlPoint*>(object);
        if (point == nullptr) continue;
        const auto* pointTemplate = dynamic_cast<const zarn::world::ControlPointTemplate*>(point->getTemplate());
        const bool base = pointTemplate != nullptr && pointTemplate->getUnableToChangeTeam();
        const int team = point->getTeam();
        int picture = mFixedPictures[PNeutralControlPoint];
        float size = 16.0f;
        mosk::Color colour = kMapWhite;
        bool rotated = false, shown = true;
        if (team == 1 || team == 2) {
            const Side side = team == 1 ? SAxis : SAllied;
            picture = base ? mBaseFlagPicture[side] : mControlPointPicture[side];
            // Points that cannot change hands get their own picture at twice the size, 32 rather
            // than 16.
            size = base ? 32.0f : 16.0f;
        } else if (team != 0) {
            colour = kMapGrey;
            rotated = true;
            shown = false;
        }
        // Must run for each point, ahead of the test that skips hidden ones, because it also adds
        // the point's area value to the sums behind the ticket blink.
        controlPointNotice(frame, *point, base, near);
        if (!shown && !mDebugMap) continue;
        colour.alpha = (mSpawnInterface ? 0.5f : 1.0f) * mAlpha;
        float du = 0, dv = 0;
        if (!objectOffset(frame, point, du, dv)) continue;
        queueIcon(MLControlPoints, du, dv, colour, size, rotated ? mMapRotation - headingOf(point) : 0.0f, picture);
    }
    controlPointNoticesDone(near);
}

namespace {

// The first object below `object`, depth first, made from a sonar template; destroyed objects and
// the objects below other vehicles are passed by.
IObject* sonarBelow(IObject* object) {
    for (IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling()) {
        if ((child->mFlags & 1u) != 0) continue;
        // An object without a template gets class 0, matches neither test and is searched through
        // like any plain part. The starting object itself is not tested.
        const uint32_t classId = child->getTemplate() != nullptr ? child->getTemplate()->getClassID() : 0;
        if (classId == zarn::world::CID_SonarObjectTemplate) return child;
        if (classId == zarn::world::CID_PlayerControlObjectTemplate) continue;
        if (IObject* found = sonarBelow(child)) return found;
    }
    return nullptr;
}

}  // namespace

void MenuMapNode::paintSonar(PaintFrame& frame) {
    // The angle runs downwards from 0 by one step per paint, not per second, and starts over once
    // a full turn is reached. At a speed of 0.1 that takes 63 steps, with the reset on the paint
    // after.
    if (std::fabs(mSonarAngle) < 2.0f * kPi)
        mSonarAngle -= mSonarSpeed;
    else
        mSonarAngle = 0.0f;
    float du = 0, dv = 0;
    if (objectOffset(frame, frame.controlled, du, dv)) {
        getIconPos(&du, &dv, frame.cu, frame.cv);
        const float side = mZoom != 1.5f && !mFullscreen ? 128.0f * mTargetZoom : 128.0f;
        mosk::Color grey = kMapGrey;
        mosk::Rectangle noClip;
        paintObjectSonar(frame.matrix, zarn::Vec2(du, dv), mSonarAngle, side, side, mFixedPictures[PSonar],
                         *frame.system, noClip, grey, *frame.pipe);
    }
    auto* sonar = dynamic_cast<zarn::world::SonarObject*>(sonarBelow(frame.controlled));
    if (sonar != nullptr && zarn::world::objectManager != nullptr) {
        mSensed.clear();
        sonar->getSensedObjects(mSensed);
        const zarn::Mat4& own = frame.controlled->getAbsoluteTransformation();
        for (const auto& [object, strength] : mSensed) {
            if (object == nullptr || object == frame.controlled || object->getParent() != nullptr ||
                object->queryInterface(zarn::world::IID_ICompositeObject) == nullptr)
                continue;
            const zarn::Mat4& m = object->getAbsoluteTransformation();
            const float dx = m[12] - own[12], dz = m[14] - own[14];
            if (dx == 0.0f || dz == 0.0f) continue;
            // Turned into the range 0 to 2 pi so that it can be compared with the sweep's absolute
            // angle. For dx 10 and dz -10, atan2 gives -3/4 pi, which becomes 5/4 pi.
            float bearing = std::atan2(dz, -dx);
            if (bearing < 0.0f) bearing += 2.0f * kPi;
            const float sweep = std::fabs(mSonarAngle);
            // The window reaches one step to either side of the bearing, twice the sweep's advance
            // per paint, so the sweep cannot jump over a contact in mid turn.
            if (!(bearing - mSonarSpeed < sweep && sweep < bearing + mSonarSpeed)) continue;
            const unsigned id = object->getId();
            // A contact already on the list is not made brighter; it has to fade out before the
            // sweep can enter it anew.
            const bool known = std::any_of(mSonarContacts.begin(), mSonarContacts.end(),
                                           [id](const std::pair<unsigned, float>& c) { return c.first == id; });
            if (!known) mSonarContacts.emplace_back(id, 1.0f);
        }
    }
    for (auto it = mSonarContacts.begin(); it != mSonarContacts.end();) {
        // The strength doubles as the icon's alpha. It starts at 1 and loses mSonarFade per paint,
        // so a fade of 0.02 keeps a contact for about 50 paints.
        it->second -= mSonarFade;
        IObject* object = nullptr;
        if (zarn::world::objectManager != nullptr) {
            // Contacts are kept by id, not by pointer, and looked up in both grids on each paint,
            // so one whose object is gone is dropped.
            object = zarn::world::objectManager->getObjectFromGrid(it->first);
            if (object == nullptr) object = zarn::world::objectManager->getObjectFromNoCollisionGrid(it->first);
        }
        if (it->second <= 0.0f || object == nullptr) {
            it = mSonarContacts.erase(it);
            continue;
        }
        mosk::Color colour = kMapGrey;
        colour.alpha = it->second;
        if (objectOffset(frame, object, du, dv))
            queueIcon(MLSonar, du, dv, colour, 16.0f, 0.0f, mFixedPictures[PSonarContact]);
        ++it;
    }
}

void MenuMapNode::scoutCameraNotices(PaintFrame& frame) {
    IGame* running = game;
    if (running == nullptr || mOwner == nullptr) return;
    const auto timeOf = [](const zarn::world::Projectile* camera) {
        const float t = camera != nullptr ? camera->getTime() : 0.0f;
        // Converting a float that is not finite or does not fit an int is undefined, so such times
        // count as 0. The bound of 2e9 lies below the largest 32-bit int.
        return std::isfinite(t) && std::fabs(t) < 2e9f ? static_cast<int>(t) : 0;
    };
    std::list<IObject*>& cameras = running->getScoutCameraList();
    // Only the first camera of the list is announced, and once: its id is remembered after the
    // message went out. A camera of the other team is not remembered, so the test runs again on
    // later paints.
    if (!cameras.empty() && cameras.front()->getId() != mAnnouncedCamera) {
        const auto* first = dynamic_cast<const zarn::world::Projectile*>(cameras.front());
        IPlayer* owner = first != nullptr && zarn::world::playerManager != nullptr
                             ? zarn::world::playerManager->getPlayerFromId(first->getPlayerId())
                             : nullptr;
        if (owner != nullptr && map_node::teamOf(owner) == frame.team) {
            std::u16string text = QvMenu::stringToWideString(owner->getName());
            text += u" ";
            text += zarn::locale.getWideLocale("CALLED_FOR_ARTILLERY");
            text += u": ";
            text += QvMenu::stringToWideString(std::to_string(timeOf(first)));
            text += u")";
            mOwner->outputGameInfoMessage(text, map_node::teamOf(owner));
            mAnnouncedCamera = cameras.front()->getId();
        }
    }
    const zarn::world::Projectile* selected = nullptr;
    for (IObject* camera : cameras)
        if (camera->getId() == mSelectedCamera) {
            selected = dynamic_cast<const zarn::world::Projectile*>(camera);
            break;
        }
    bool shown = false;
    for (IObject* camera : cameras) {
        // A selected camera whose time is up loses the selection before the icons are chosen
        // below, so it is not drawn as selected any more.
        if (selected != nullptr && !(selected->getTime() > 0.0f)) {
            mOwner->updateCameraTimer(0);
            mSelectedCamera = 0;
        } else {
            mOwner->updateCameraTimer(selected != nullptr && mSelecting ? timeOf(selected) : 0);
        }
        const auto* projectile = dynamic_cast<const zarn::world::Projectile*>(camera);
        if (projectile == nullptr || projectile->getTeam() != frame.team || !(projectile->getTime() > 0.0f)) continue;
        shown = true;
        const bool isSelected = camera->getId() == mSelectedCamera;
        mosk::Color colour = kMapWhite;
        if (isSelected) {
            // The selected camera blinks by its clock: invisible up to the first limit, then at
            // 0.6 until the clock passes the second, which restarts it. With limits 0.5 and 1.0 it
            // is hidden at 0.3 and visible at 0.7.
            colour.alpha = mCameraClock <= mCameraBlink[0] ? 0.0f : 0.6f;
            if (mCameraClock > mCameraBlink[1]) mCameraClock = 0.0f;
        }
        float du = 0, dv = 0;
        // In the spawn interface no camera is drawn, yet shown is already set, so the HUD's camera
        // icon stays on.
        if (!mSpawnInterface && objectOffset(frame, camera, du, dv))
            queueIcon(MLCameras, du, dv, colour, 128.0f, mMapRotation - headingOf(camera) - kPi / 2.0f,
                      mFixedPictures[isSelected ? PSelectedCamera : PCamera]);
    }
    mOwner->enableCameraIcon(shown);
    // Needed for an empty list as well, since the loop that otherwise updates the timer has then
    // not run.
    if (!shown) mOwner->updateCameraTimer(0);
}

void MenuMapNode::paintSpawnDots(PaintFrame& frame) {
    auto* spawns = dynamic_cast<QVSpawnPointManager*>(zarn::world::spawnPointManager);
    IPlayer* player = localPlayer();
    if (!mSpawnInterface || spawns == nullptr || player == nullptr) return;
    menu::SpawnInterface* spawnMenu = menu::hudManager != nullptr ? menu::hudManager->getSpawnInterface() : nullptr;
    const int selected = spawnMenu != nullptr ? spawnMenu->getRequestedSpawnPoint() : 0;
    // Reading a group means making it the manager's current one. The caller's choice is kept here
    // and put back after the loop, so no return may be added in between.
    const uint32_t remembered = spawns->getGroup();
    mosk::Color colour(1.0f, 1.0f, 1.0f, mAlpha);
    for (int id : spawns->getGroupsForTeam(map_node::teamOf(player))) {
        spawns->setGroup(static_cast<uint32_t>(id));
        QVSpawnGroup* group = spawns->getGroupPtr();
        if (group == nullptr || !group->getActive(false)) continue;
        const zarn::Pos3& where = group->getPos();
        float u = 0, v = 0;
        if (!mapPosition(where.x, where.z, u, v)) continue;
        float du = u - frame.cu, dv = v - frame.cv;
        getIconPos(&du, &dv, frame.cu, frame.cv);
        // Painted at once rather than queued, and clipped to the map's rectangle. The circle of
        // the requested spawn point follows at the same place and so lies over its dot.
        paintObject(frame.matrix, zarn::Vec2(du, dv), 0.0f, 16.0f, mFixedPictures[PSpawnDot], *frame.system,
                    *frame.rectangle, colour, *frame.pipe);
        if (id == selected)
            paintObject(frame.matrix, zarn::Vec2(du, dv), 0.0f, 16.0f, mFixedPictures[PSpawnCircle], *frame.system,
                        *frame.rectangle, colour, *frame.pipe);
    }
    spawns->setGroup(remembered);
}

}  // namespace vosk::qv
