/*
 * Finds the control and mobility templates behind an information record, going through its AI
 * object to that object's plug-in of the wanted kind; the required variants also report a miss on
 * the debug channel and still return null.
 */
#include "AIBotBehaviourPattern/CoverPlanParts.h"

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
template <class Template>
const Template* templateOf(const Information& record, int kind) {
    const AIObject* object = record.getAIObject();
    const AIObjectPlugIn* plugIn = object != nullptr ? object->getPlugIn(kind) : nullptr;
    // The cast turns a template of another type into null as well, so callers have one result to
    // test for a missing object, plug-in or template.
    return plugIn != nullptr ? dynamic_cast<const Template*>(plugIn->getTemplate()) : nullptr;
}
}  // namespace

const AITemplateControlInfo* controlTemplateOf(const Information& record) {
    return templateOf<AITemplateControlInfo>(record, AOKControlInfo);
}

const AITemplateMobile* mobileTemplateOf(const Information& record) {
    return templateOf<AITemplateMobile>(record, AOKMobile);
}

const AITemplateControlInfo* requiredControlTemplate(const Information& record) {
    // The record itself must carry the plug-in too; without it the object's template is not looked
    // up.
    const AITemplateControlInfo* control =
        record.getPlugIn(IPTControlInfo) != nullptr ? controlTemplateOf(record) : nullptr;
    if (control == nullptr) {
        const AIObject* object = record.getAIObject();
        zarn::streamDebug() << "No control info in "
                            << (object != nullptr ? object->getObjectTypeName() : std::string());
    }
    return control;
}

const AITemplateMobile* requiredMobileTemplate(const Information& record) {
    const AITemplateMobile* mobile = record.getPlugIn(IPTMobile) != nullptr ? mobileTemplateOf(record) : nullptr;
    if (mobile == nullptr) zarn::streamDebug() << "No mobile";
    return mobile;
}

}  // namespace vosk::qv::ai
