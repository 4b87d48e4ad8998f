// The tool-tip manager: its menu data, the requests and closes of a tip, and the key names of the
// tips' key lines.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/Core/Locale.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudPage.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/MenuPages.h"
#include "menuframework/Data.h"

namespace vosk::qv::menu {

namespace {

// The control whose key closes a tip.
constexpr int kCloseControl = 65;

std::u16string controlKeyName(int control) {
    if (menuManager == nullptr || menuManager->getControls() == nullptr || control < 0 || control >= kControlSlots)
        return std::u16string();
    return menuManager->getControls()->getKeyStringFromIndex(control);
}

}  // namespace

bool ToolTipManager::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "ToolTip");
    data.add(&mShowToolTip, "ShowToolTip");
    data.setDirectory("Radio");
    data.add(&mShowRadioToolTip, "ShowRadioToolTip");
    data.setDirectory("ToolTip");
    data.add(&mToolTipIndex, "ToolTipIndex");
    data.add(&mToolTipTime, "ToolTipTime");
    data.add(&mMaxToolTipTime, "MaxToolTipTime");
    data.add(&mSmallToolTip, "SmallToolTip");
    data.addWideText(mToolTipKeyStringData, mToolTipKeyString, "ToolTipKeyString");
    data.addWideText(mToolTipHeadingData, mToolTipHeading, "ToolTipHeading");
    data.addWideText(mToolTipFooterData, mToolTipFooter, "ToolTipFooter");
    data.setDirectory("ToolTip/Key");
    char name[32];
    for (int line = 0; line < kKeyLines; ++line) {
        std::snprintf(name, sizeof name, "ToolTipKey%d", line);
        data.addWideText(mToolTipKeyData[line], mToolTipKeys[line], name);
        std::snprintf(name, sizeof name, "ToolTipKeyText%d", line);
        data.addWideText(mToolTipKeyTextData[line], mToolTipKeyTexts[line], name);
    }
    data.setDirectory("ToolTip/Text");
    data.add(&mShowToolTipText, "ShowToolTipText");
    data.add(&mFadeToolTipText, "FadeToolTipText");
    data.addWideText(mToolTipStateData, mToolTipState, "ToolTipState");
    data.addWideText(mToolTipStateChangeData, mToolTipStateChange, "ToolTipStateChange");
    return true;
}

void ToolTipManager::setText(mosk::WstringData* data, std::u16string& copy, const std::u16string& text) {
    if (data != nullptr && mSystem != nullptr) data->set(*mSystem, text.c_str());
    copy = text;
}

std::u16string ToolTipManager::closeKeyText(const char* key) {
    return controlKeyName(kCloseControl) + u": " + zarn::locale.getWideLocale(key);
}

void ToolTipManager::enableToolTipText(const std::u16string& heading, const std::u16string& text) {
    mShowToolTipText = true;
    setText(mToolTipStateData, mToolTipState, heading);
    setText(mToolTipStateChangeData, mToolTipStateChange, text);
}

ToolTipManager::ToolTipRecord& ToolTipManager::recordOf(int index, const std::string& textKey, float displayTime,
                                                        bool small, int keyLineCount, int priority, bool once) {
    for (ToolTipRecord& record : mToolTips)
        if (record.index == index) return record;
    return mToolTips.emplace_back(
        ToolTipRecord{index, textKey, displayTime, small, keyLineCount, priority, once, true});
}

void ToolTipManager::addToolTip(int index, const std::string& textKey, float displayTime, bool small, int keyLineCount,
                                int priority, bool once) {
    recordOf(index, textKey, displayTime, small, keyLineCount, priority, once);
}

void ToolTipManager::enableToolTip(int index, const std::string& textKey, float displayTime, bool small,
                                   int keyLineCount, int priority, bool once) {
    ToolTipRecord& record = recordOf(index, textKey, displayTime, small, keyLineCount, priority, once);
    if (record.once && !record.notYetShown) return;
    if (!GeneralOptions::current().getToolTip()) return;
    if (mShowToolTip &&
        (index == mToolTipIndex || mCurrentToolTip == nullptr || record.priority < mCurrentToolTip->priority))
        return;
    mCurrentToolTip = &record;
    record.notYetShown = false;
    mToolTipTime = 0.0f;
    mToolTipIndex = index;
    mShowToolTip = true;
    mMaxToolTipTime = record.displayTime;
    setText(mToolTipKeyStringData, mToolTipKeyString, zarn::locale.getWideLocale(record.textKey));
    setText(mToolTipHeadingData, mToolTipHeading, zarn::locale.getWideLocale(record.textKey + "_HEADING"));
    mSmallToolTip = record.small;
    setText(mToolTipFooterData, mToolTipFooter, closeKeyText("TOOLTIP_CLOSE"));
    for (int line = 0; line < kKeyLines; ++line) {
        setText(mToolTipKeyData[line], mToolTipKeys[line], u"");
        setText(mToolTipKeyTextData[line], mToolTipKeyTexts[line], u"");
    }
    // There are ten lines: a longer count shows ten.
    const int lines = std::min(record.keyLineCount, kKeyLines);
    char suffix[16];
    for (int line = 0; line < lines; ++line) {
        setText(mToolTipKeyData[line], mToolTipKeys[line], getToolTipKeyString(index, line) + u": ");
        std::snprintf(suffix, sizeof suffix, "_%d", line + 1);
        setText(mToolTipKeyTextData[line], mToolTipKeyTexts[line], zarn::locale.getWideLocale(record.textKey + suffix));
    }
    enableToolTipText(zarn::locale.getWideLocale("TOOLTIP_ON"), closeKeyText("TOOLTIP_CLOSE"));
}

void ToolTipManager::disableToolTip(int index) {
    if (!GeneralOptions::current().getToolTip() || !mShowToolTip || index != mToolTipIndex) return;
    mToolTipTime = 0.0f;
    mShowToolTip = false;
    enableToolTipText(zarn::locale.getWideLocale("TOOLTIP_ON"), closeKeyText("TOOLTIP_TURN_OFF"));
}

void ToolTipManager::addToolTipKeyString(int index, int line, const std::u16string& keyName) {
    for (ToolTipKeyString& key : mKeyStrings)
        if (key.index == index && key.line == line) {
            key.keyName = keyName;
            return;
        }
    mKeyStrings.push_back(ToolTipKeyString{index, line, keyName});
}

void ToolTipManager::addToolTipKeyString(int index, int line, int control) {
    addToolTipKeyString(index, line, controlKeyName(control));
}

std::u16string ToolTipManager::getToolTipKeyString(int index, int line) const {
    for (const ToolTipKeyString& key : mKeyStrings)
        if (key.index == index && key.line == line) return key.keyName;
    return std::u16string();
}

}  // namespace vosk::qv::menu
