#pragma once
// Renderer values as text for scripts and the console: multisampling modes, device behaviour
// modes, texture formats, scale filters and textures, in both the renderer's and the console's
// namespace (which differ for textures). Also the texture and shader managers a drawing renderer
// would create, and the named shader-parameter operations.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {

class ITexture;

enum MultiSampleMode : uint32_t { MSMNone = 1, MSMUnknown = 65536 };
enum DeviceBehaviourMode : uint32_t {};
enum TextureFormat : uint32_t {};

inline constexpr uint32_t IID_IScaleFilter = 500026;

class IScaleFilter : public IBase {
protected:
    ~IScaleFilter() = default;
};

class ITextureManager : public IBase {
public:
    virtual ITexture* findTexture(const std::string& name) = 0;  // none when unknown
    virtual bool getTextureName(ITexture* texture, std::string& name) = 0;

protected:
    ~ITextureManager() = default;
};

class IShaderManager : public IBase {
public:
    virtual uint32_t getParameterHandle(const std::string& name) = 0;
    virtual void setTextureParam(uint32_t handle, ITexture* texture) = 0;
    virtual ITexture* getTextureParam(uint32_t handle) = 0;
    virtual void setFloatParam(uint32_t handle, float value) = 0;
    virtual float getFloatParam(uint32_t handle) = 0;
    virtual void setIntegerParam(uint32_t handle, int value) = 0;
    virtual int getIntegerParam(uint32_t handle) = 0;
    virtual void setVectorParam(uint32_t handle, const Vec4& value) = 0;
    virtual Vec4 getVectorParam(uint32_t handle) = 0;

protected:
    ~IShaderManager() = default;
};

// Neither manager is created on the server; both stay null there.
inline ITextureManager* textureManager = nullptr;
inline IShaderManager* shaderManager = nullptr;

std::ostream& operator<<(std::ostream& out, MultiSampleMode mode);
std::ostream& operator<<(std::ostream& out, DeviceBehaviourMode mode);
std::ostream& operator<<(std::ostream& out, TextureFormat format);
std::ostream& operator<<(std::ostream& out, IScaleFilter* filter);
std::ostream& operator<<(std::ostream& out, ITexture* texture);
std::istream& operator>>(std::istream& in, MultiSampleMode& mode);
std::istream& operator>>(std::istream& in, DeviceBehaviourMode& mode);
std::istream& operator>>(std::istream& in, TextureFormat& format);
std::istream& operator>>(std::istream& in, IScaleFilter*& filter);
std::istream& operator>>(std::istream& in, ITexture*& texture);

void beginTextureDebuggerList(const std::string& title, const std::string& name);
void addTextureDebuggerList(ITexture* texture);
void endTextureDebuggerList();

// Each finds the parameter by name through the shader manager; without one they touch nothing and
// the getters answer zero values.
void shaderManager_setTextureParam(const std::string& name, ITexture* texture);
ITexture* shaderManager_getTextureParam(const std::string& name);
void shaderManager_setFloatParam(const std::string& name, float value);
float shaderManager_getFloatParam(const std::string& name);
void shaderManager_setIntegerParam(const std::string& name, int value);
int shaderManager_getIntegerParam(const std::string& name);
void shaderManager_setVectorParam(const std::string& name, const Vec4& value);
Vec4 shaderManager_getVectorParam(const std::string& name);

}  // namespace vosk::zarn::rend

namespace vosk::zarn::console {

std::ostream& operator<<(std::ostream& out, rend::MultiSampleMode mode);
std::ostream& operator<<(std::ostream& out, rend::DeviceBehaviourMode mode);
std::ostream& operator<<(std::ostream& out, rend::TextureFormat format);
std::ostream& operator<<(std::ostream& out, rend::IScaleFilter* filter);
// Unlike the renderer's form, a null texture is named by the texture manager too.
std::ostream& operator<<(std::ostream& out, rend::ITexture* texture);
std::istream& operator>>(std::istream& in, rend::MultiSampleMode& mode);
std::istream& operator>>(std::istream& in, rend::DeviceBehaviourMode& mode);
std::istream& operator>>(std::istream& in, rend::TextureFormat& format);
std::istream& operator>>(std::istream& in, rend::IScaleFilter*& filter);
std::istream& operator>>(std::istream& in, rend::ITexture*& texture);

}  // namespace vosk::zarn::console
