// The effect bundle templates' eight commands: the members' start and stop masks (a member index
// may be left out: the active member, the one the last "ObjectTemplate.addTemplate" added), the
// bundle's life, its band under the water surface and the materials it works on.
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EffectCommands.h"

namespace vosk::zarn {

// A member's event mask as a command argument, type name "int": a signed or an unsigned 32-bit
// number, a negative one kept as its bit pattern, so that the masks the script form writes (as
// unsigned numbers) read back. No number gives 0; one out of range the nearest limit.
struct EffectMask {
    uint32_t bits = 0;
};

template <>
struct ConsoleType<EffectMask> {
    static constexpr const char* name = "int";
    static void parse(const std::string& text, EffectMask& value) {
        std::istringstream in(text);
        long long number = 0;
        in >> number;
        if (number < INT32_MIN) number = INT32_MIN;
        if (number > int64_t(UINT32_MAX)) number = int64_t(UINT32_MAX);
        value.bits = static_cast<uint32_t>(number);
    }
    static std::string format(const EffectMask& value) { return std::to_string(value.bits); }
};

}  // namespace vosk::zarn

namespace vosk::zarn::world {

EffectBindingList effectBundleTemplateCommands;

namespace {

using OnEffectBundle = TemplateCommandsOf<EffectBundleTemplate, CID_EffectBundleTemplate>;
using EBT = EffectBundleTemplate;
EffectBindingList& sBundleCommands = effectBundleTemplateCommands;

EBT* activeEffectBundle() { return activeTemplateOf<EBT, CID_EffectBundleTemplate>(); }

// The mask methods take the member index as an optional last argument.
constexpr ConsoleBindingOptions kOnEffectBundleIndexOptional{.minArgs = 1,
                                                             .active = &isActiveTemplateOf<CID_EffectBundleTemplate>};
constexpr ConsoleBindingOptions kOnEffectBundleNoIndex{.minArgs = 0,
                                                       .active = &isActiveTemplateOf<CID_EffectBundleTemplate>};

SetConsoleClassDefaults sEffectBundleDefaults("ObjectTemplate", c_fullAccess);

// A mask of the member given, or of the active member.
template <void (EBT::*Set)(uint32_t, int)>
void setMemberMask(EffectMask mask, int index) {
    const int member = bundleRecordIndex(index, 2);
    if (EBT* t = activeEffectBundle()) (t->*Set)(mask.bits, member);
}
template <int (EBT::*Get)(int) const>
int getMemberMask(int index) {
    const int member = bundleRecordIndex(index, 1);
    EBT* t = activeEffectBundle();
    return t != nullptr ? (t->*Get)(member) : 0;
}

ConsoleMethod<void(EffectMask, int)> sSetStartOnEffects(sBundleCommands, "setStartOnEffects",
                                                        &setMemberMask<&EBT::setStartOnEffects>,
                                                        kOnEffectBundleIndexOptional);
ConsoleMethod<void(EffectMask, int)> sSetStopOnEffects(sBundleCommands, "setStopOnEffects",
                                                       &setMemberMask<&EBT::setStopOnEffects>,
                                                       kOnEffectBundleIndexOptional);
ConsoleMethod<int(int)> sGetStartOnEffects(sBundleCommands, "getStartOnEffects",
                                           &getMemberMask<&EBT::getStartOnEffects>, kOnEffectBundleNoIndex);
ConsoleMethod<int(int)> sGetStopOnEffects(sBundleCommands, "getStopOnEffects", &getMemberMask<&EBT::getStopOnEffects>,
                                          kOnEffectBundleNoIndex);
ConsoleProperty<RandomDistribution> sEffectBundleTimeToLive =
    OnEffectBundle::property<RandomDistribution, &EBT::getTimeToLive, &EBT::setTimeToLive>(sBundleCommands,
                                                                                           "timeToLive");
ConsoleProperty<float> sMinDistanceUnderWaterSurface =
    OnEffectBundle::property<float, &EBT::getMinDistanceUnderWaterSurface, &EBT::setMinDistanceUnderWaterSurface>(
        sBundleCommands, "minDistanceUnderWaterSurface");
ConsoleProperty<float> sMaxDistanceUnderWaterSurface =
    OnEffectBundle::property<float, &EBT::getMaxDistanceUnderWaterSurface, &EBT::setMaxDistanceUnderWaterSurface>(
        sBundleCommands, "maxDistanceUnderWaterSurface");
ConsoleMethod<void(int)> sAddWorkOnMaterial =
    OnEffectBundle::setter<int, &EBT::addWorkOnMaterial>(sBundleCommands, "addWorkOnMaterial");

}  // namespace

}  // namespace vosk::zarn::world
