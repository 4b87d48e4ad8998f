#include "AIBotBehaviourPattern/CoverPlanParts.h"

#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"

namespace vosk::qv::ai {

namespace {
template <class Template>
const Template* templateOf(const Information& record, int kind) {
    const AIObject* object = record.getAIObject();
    const AIObjectPlugIn* plugIn = object != nullptr ? object->getPlugIn(kind) : nullptr;
    return plugIn != nullptr ? dynamic_cast<const Template*>(plugIn->getTemplate()) : nullptr;
}
}  // namespace

const AITemplateControlInfo* controlTemplateOf(const Information& record) {
    return templateOf<AITemplateControlInfo>(record, AOKControlInfo);
}

const AITemplateMobile* mobileTemplateOf(const Information& record) {
    return templateOf<AITemplateMobile>(record, AOKMobile);
}

}  // namespace vosk::qv::ai
