#pragma once
// What the terrain answered for the places a body's terrain test asks about (its front, its back
// and its first vertices), kept while a place stays where it was to the bit and the ground is
// unchanged. A body at rest asks the same questions step after step; the answers given again are
// the terrain's own, so the test's results are those of asking it.
#include <bit>
#include <cstdint>

#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class GroundAnswers {
public:
    // The places kept: the front, the back, then the vertices from the first on.
    static constexpr uint32_t kFront = 0;
    static constexpr uint32_t kBack = 1;
    static constexpr uint32_t kFirstVertex = 2;
    static constexpr uint32_t kPlaces = 8;

    // Forgets every answer when another terrain is asked, or the ground changed, since the last test.
    void begin(const geom::ITerrain* terrain) {
        if (terrain == mTerrain && geom::terrainBaseChanges == mTerrainChanges && geom::groundChanges == mGroundChanges)
            return;
        mTerrain = terrain;
        mTerrainChanges = geom::terrainBaseChanges;
        mGroundChanges = geom::groundChanges;
        mHeights = mContacts = 0;
    }

    // The terrain's getHeight at (x, z), kept as the answer for `place`.
    float height(const geom::ITerrain& terrain, uint32_t place, float x, float z) {
        if (place >= kPlaces) return terrain.getHeight(x, z);
        const uint32_t bit = 1u << place, xBits = std::bit_cast<uint32_t>(x), zBits = std::bit_cast<uint32_t>(z);
        Place& kept = mPlaces[place];
        if ((mHeights & bit) != 0 && kept.x == xBits && kept.z == zBits) return kept.height;
        kept.x = xBits;
        kept.z = zBits;
        kept.height = terrain.getHeight(x, z);
        mHeights |= bit;
        mContacts &= ~bit;
        return kept.height;
    }

    // The normal getHeightAndNormal and the material getMaterial answer at (x, z), the point the
    // last call of height for `place` was given.
    void contact(const geom::ITerrain& terrain, uint32_t place, float x, float z, Vec3& normal, int& material) {
        if (place >= kPlaces) {
            terrain.getHeightAndNormal(x, z, normal);
            material = terrain.getMaterial(x, z);
            return;
        }
        const uint32_t bit = 1u << place;
        Contact& kept = mContactsAt[place];
        if ((mContacts & bit) == 0) {
            terrain.getHeightAndNormal(x, z, kept.normal);
            kept.material = terrain.getMaterial(x, z);
            mContacts |= bit;
        }
        normal = kept.normal;
        material = kept.material;
    }

private:
    struct Place {
        uint32_t x = 0;
        uint32_t z = 0;
        float height = 0.0f;
    };
    struct Contact {
        Vec3 normal{0, 0, 0};
        int material = 0;
    };

    const geom::ITerrain* mTerrain = nullptr;
    uint32_t mTerrainChanges = 0;
    uint32_t mGroundChanges = 0;
    // One bit a place: its height kept; its normal and material kept.
    uint8_t mHeights = 0;
    uint8_t mContacts = 0;
    Place mPlaces[kPlaces];
    Contact mContactsAt[kPlaces];
};

}  // namespace vosk::zarn::world
