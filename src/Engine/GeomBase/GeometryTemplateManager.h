#pragma once
// Owns every geometry template of the running world by name, creates templates by class id or
// kind name, remembers the script file that created each, and writes them all as console script.
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Io/IConsoleSaveable.h"

namespace vosk::zarn::geom {

class GeometryTemplateManager final : public IGeometryTemplateManager, public io::IConsoleSaveable, public RefCounted {
public:
    GeometryTemplateManager() = default;
    ~GeometryTemplateManager() override;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addTemplate(IGeometryTemplate* geometryTemplate, const std::string& name) override;
    IGeometryTemplate* createTemplate(uint32_t classId, const std::string& name) override;
    IGeometryTemplate* getTemplate(const std::string& name) override;
    void setActive(IGeometryTemplate* geometryTemplate) override;
    IGeometryTemplate* getActive() override { return mActive; }
    void deleteAll() override;
    const std::vector<IGeometryTemplate*>& getAllUsedTemplates() const override;
    const std::string& getWorkingFolderAndFile(IGeometryTemplate* geometryTemplate) const override;
    void preCreateInstances() override;
    void releasePreCreateInstances() override;

    // The class registered as "vosk.zarn.geom.GeometryTemplate." + className; null when none.
    IGeometryTemplate* createTemplate(const std::string& className, const std::string& name);
    void markUsed(IGeometryTemplate* geometryTemplate);

    // For each template in name order: a header naming it, then its own script lines, or a note
    // when it cannot write any.
    bool makeScript(io::IStream* stream) override;

private:
    using TemplatePtr = SmartItf<IGeometryTemplate, &IID_IGeometryTemplate>;

    std::map<IGeometryTemplate*, std::string> mWorkingFiles;
    std::map<std::string, TemplatePtr, LessIgnoreCase> mTemplates;
    IGeometryTemplate* mActive = nullptr;
    std::vector<IGeometry*> mPreCreated;
    mutable std::vector<IGeometryTemplate*> mUsedTemplates;
};

}  // namespace vosk::zarn::geom
