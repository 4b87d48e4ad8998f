/*
 * Declares the property setters and getters through which script commands reach a terrain template
 * and a water shader builder without knowing the class behind them. Both are pure interfaces,
 * holding no values and giving no defaults, so storage, range checks and the moment a change takes
 * effect belong to the implementing class. Setters and getters come in pairs, apart from
 * mergeLightmaps, which has no value to read back.
 */
#pragma once
// The interface of the terrain templates (patch and ROAM): the properties a level script sets on
// the active template before the terrain is built from it.
#include <cstdint>
#include <string>

#include "Engine/Geom/IGeometry.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

// Implementations compare against this number in queryInterface, so it has to differ from the
// other interface ids and stay the same for all code that asks for it.
inline constexpr uint32_t IID_ITerrainTemplate = 0x5A64AB1E;

class ITerrainTemplate : public IGeometryTemplate {
public:
    virtual void setFile(const std::string& file) = 0;
    // The reference returned here, as by the other string and vector getters, must name something
    // that outlives the call, normally a member; a computed temporary would dangle. A caller that
    // needs the old value after a set should copy it.
    virtual const std::string& getFile() = 0;
    virtual void setMaterialMap(const std::string& name) = 0;
    virtual const std::string& getMaterialMap() = 0;
    virtual void setMaterialSize(int size) = 0;
    virtual int getMaterialSize() = 0;
    // Taken by value, unlike setFile and setMaterialMap, so an implementation may move the string
    // into place. An override has to repeat the exact parameter type, or it does not override.
    virtual void setTexBaseName(std::string name) = 0;
    virtual const std::string& getTexBaseName() = 0;
    virtual void setDetailTexName(std::string name) = 0;
    virtual const std::string& getDetailTexName() = 0;
    virtual void setDetailTexScale(float scale) = 0;
    virtual float getDetailTexScale() = 0;
    // Offsets are signed whole numbers, while the scales and levels around them are floats.
    virtual void setTexOffsetX(int offset) = 0;
    virtual int getTexOffsetX() = 0;
    virtual void setTexOffsetY(int offset) = 0;
    virtual int getTexOffsetY() = 0;
    virtual void setTargetTriCount(int count) = 0;
    virtual int getTargetTriCount() = 0;
    virtual void setWorldSize(float size) = 0;
    virtual float getWorldSize() = 0;
    virtual void setYScale(float scale) = 0;
    virtual float getYScale() = 0;
    virtual void setWaterLevel(float level) = 0;
    virtual float getWaterLevel() = 0;
    virtual void setWaveHeight(float height) = 0;
    virtual float getWaveHeight() = 0;
    virtual void setWaterTexName(const std::string& name) = 0;
    virtual const std::string& getWaterTexName() = 0;
    // The parameter is a non-const reference: a caller needs a named Vec3, as a temporary does not
    // bind, and the signature does not promise that it is left unchanged.
    virtual void setWaterTexScale(Vec3& scale) = 0;
    virtual const Vec3& getWaterTexScale() = 0;
    virtual void setSeaFloorLevel(float level) = 0;
    virtual float getSeaFloorLevel() = 0;
    virtual void setShadowPrecision(float precision) = 0;
    virtual float getShadowPrecision() = 0;
    virtual void mergeLightmaps(float first, float second) = 0;

protected:
    // Being protected, the destructor keeps outside code from deleting a template through this
    // interface; references are given up through IBase instead.
    ~ITerrainTemplate() = default;
};

// The drawing side's shader builder of the patch terrain's water. The server never makes one;
// only the properties its script commands and the water name are declared.
class IPatchShaderBuilder : public IBase {
public:
    virtual void setSpecularStreakFactor(float value) = 0;
    virtual float getSpecularStreakFactor() = 0;
    virtual void setLightDirection(const Vec3& direction) = 0;
    virtual const Vec3& getLightDirection() = 0;
    virtual void setTileLayer1(float value) = 0;
    virtual float getTileLayer1() = 0;
    virtual void setTileLayer2(float value) = 0;
    virtual float getTileLayer2() = 0;
    virtual void setTileNormalmap(float value) = 0;
    virtual float getTileNormalmap() = 0;
    virtual void setScrollLayer1(float value) = 0;
    virtual float getScrollLayer1() = 0;
    virtual void setScrollLayer2(float value) = 0;
    virtual float getScrollLayer2() = 0;
    virtual void setScrollNormalmap(float value) = 0;
    virtual float getScrollNormalmap() = 0;
    // Directions are Vec2 and travel by const reference, so temporaries are accepted here. Nothing
    // in the interface asks for unit length.
    virtual void setScrollDirection1(const Vec2& direction) = 0;
    virtual const Vec2& getScrollDirection1() = 0;
    virtual void setScrollDirection2(const Vec2& direction) = 0;
    virtual const Vec2& getScrollDirection2() = 0;
    virtual void setScrollDirectionNormalmap(const Vec2& direction) = 0;
    virtual const Vec2& getScrollDirectionNormalmap() = 0;
    // Each switch is separate from the matching colour, and no order between the two calls is laid
    // down.
    virtual void setSpecularEnable(bool enable) = 0;
    virtual bool getSpecularEnable() = 0;
    virtual void setEnvMapEnable(bool enable) = 0;
    virtual bool getEnvMapEnable() = 0;
    virtual void setAddBlendEnable(bool enable) = 0;
    virtual bool getAddBlendEnable() = 0;
    virtual void setSpecularColor(const Vec3& color) = 0;
    virtual const Vec3& getSpecularColor() = 0;
    virtual void setEnvmapColor(const Vec3& color) = 0;
    virtual const Vec3& getEnvmapColor() = 0;
    virtual void setTexLayer1(const std::string& name) = 0;
    virtual const std::string& getTexLayer1() = 0;
    virtual void setTexLayer2(const std::string& name) = 0;
    virtual const std::string& getTexLayer2() = 0;
    virtual void setNormalmap(const std::string& name) = 0;
    virtual const std::string& getNormalmap() = 0;
    // A plain int with no range stated here, so an implementation has to cope with numbers it does
    // not know.
    virtual void setRenderMethod(int method) = 0;
    virtual int getRenderMethod() = 0;

protected:
    ~IPatchShaderBuilder() = default;
};

}  // namespace vosk::zarn::geom
