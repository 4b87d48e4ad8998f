/*
 * Keeps the player records in a doubly linked list and turns a column and row into text, which the
 * text data classes cache and hand out byte by byte. A read goes from character() through fetch()
 * and getString() to cell(), which picks the field or builds a picture name. The shown pointer
 * refers either to the cached string or to an own copy, so it is set again whenever its target
 * changes. The cache is renewed after a visit by refresh(), and in character() when it is empty.
 */
#include "QvMenu/QvPlayerInfo.h"

#include <string>

#include "menuframework/Memory.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvPlayerInfoData, Data, "vosk::mosk::QvPlayerInfoData");
MOSK_RUNTIME_CLASS_DEFINE(QvPlayerInfoStringData, Data, "vosk::mosk::QvPlayerInfoStringData");
MOSK_RUNTIME_CLASS_DEFINE(QvPlayerInfoStringTeamData, Data, "vosk::mosk::QvPlayerInfoStringTeamData");
MOSK_RUNTIME_CLASS_DEFINE(QvPlayerInfoNode, Node, "vosk::mosk::QvPlayerInfoNode");

// ---- the rows ----

QvPlayerInfoData::~QvPlayerInfoData() { clear(); }

// The returned record stays owned by the list; through it a caller can fill in the medal counts,
// which have no argument here.
PlayerInfo* QvPlayerInfoData::addPlayer(const std::string& name, int team, int value2, int value3, int value4,
                                        int value5, int kit, bool firstFlag, bool secondFlag, int, int, int, int place,
                                        int country) {
    auto* record = new PlayerInfo;
    record->name = name;
    record->team = team;
    record->values[0] = value2;
    record->values[1] = value3;
    record->values[2] = value4;
    record->values[3] = value5;
    record->kit = kit;
    record->firstFlag = firstFlag;
    record->secondFlag = secondFlag;
    record->place = place;
    record->country = country;
    return pushLast(record);
}

// Takes ownership: the record must come from new, since removePlayer() deletes it, and must not
// already be in a list, as both links are overwritten.
PlayerInfo* QvPlayerInfoData::pushLast(PlayerInfo* record) {
    record->next = nullptr;
    record->previous = m_last;
    if (m_last != nullptr)
        m_last->next = record;
    else
        m_first = record;
    m_last = record;
    ++m_count;
    return record;
}

void QvPlayerInfoData::removePlayer(const std::string& name) {
    for (PlayerInfo* r = m_first; r != nullptr; r = r->next) {
        if (r->name == name) {
            // The record is gone after this call, and the name may be a reference into it, as it
            // is from clear(), so the loop has to end here.
            removePlayer(r);
            return;
        }
    }
}

// Unlinks before deleting; a missing neighbour means the record was at that end, so m_first or
// m_last moves instead. The record must belong to this list, or the count and ends go wrong.
void QvPlayerInfoData::removePlayer(PlayerInfo* record) {
    if (record == nullptr) return;
    if (record->previous != nullptr)
        record->previous->next = record->next;
    else
        m_first = record->next;
    if (record->next != nullptr)
        record->next->previous = record->previous;
    else
        m_last = record->previous;
    --m_count;
    delete record;
}

void QvPlayerInfoData::clear() {
    while (m_first != nullptr) removePlayer(m_first->name);
}

// Columns 10 to 15 are medal slots 1 to 6, filled with gold first, then silver, then bronze. With
// 2 gold, 1 silver and 1 bronze, column 12 is slot 3: past the golds, 3 - 2 = 1 is within the
// silvers. Column 13 gives 4 - 2 - 1 = 1, a bronze, and column 14 is empty. Teams other than 1 and
// 2 get the empty picture.
std::string QvPlayerInfoData::getMedalPicture(int column, const PlayerInfo* record) {
    const int n = column - 9;
    const char* side = record->team == 1 ? "axis" : record->team == 2 ? "allied" : nullptr;
    if (side == nullptr) return kEmptyPicture;
    const int g = record->goldMedals, s = record->silverMedals, b = record->bronzeMedals;
    const char* kind = n <= g ? "gold" : n - g <= s ? "silver" : n - g - s <= b ? "bronze" : nullptr;
    if (kind == nullptr) return kEmptyPicture;
    return std::string("Debriefing/medals/") + side + "_" + kind + "_8x8.tga";
}

std::string QvPlayerInfoData::getKitPicture(int kit) {
    static const char* const kits[] = {
        "class_scout",     "class_assault",     "class_at",     "class_medic",     "class_engineer",     "dead",
        "class_bot_scout", "class_bot_assault", "class_bot_at", "class_bot_medic", "class_bot_engineer", "bot_dead"};
    if (kit >= 0 && kit < 12) return std::string("Debriefing/classes/") + kits[kit] + "_16x16.tga";
    // Numbered pictures start at 1: kit 12 gives "ToolTip/1_16x16.tga" and kit 21 gives
    // "ToolTip/10_16x16.tga".
    if (kit >= 12 && kit <= 21) return "ToolTip/" + std::to_string(kit - 11) + "_16x16.tga";
    return kEmptyPicture;
}

std::string QvPlayerInfoData::getPlacePicture(int place, int team) {
    static const char* const places[] = {"gold", "silver", "bronze"};
    const char* side = team == 1 ? "axis" : team == 2 ? "allied" : nullptr;
    // Guards the table index below, which is the place less 1.
    if (side == nullptr || place < 1 || place > 3) return kEmptyPicture;
    return std::string("Debriefing/medals/") + side + "_XL_" + places[place - 1] + "_32x32.tga";
}

std::string QvPlayerInfoData::getTeamFlagPicture(int country) {
    static const char* const flags[] = {"flag_ticket_us.tga", "flag_ticket_brit.tga", "flag_ticket_rus.tga",
                                        "flag_ticket_ger.tga", "flag_ticket_jap.tga"};
    return country >= 0 && country < 5 ? flags[country] : kEmptyPicture;
}

std::string QvPlayerInfoData::cell(int column, const PlayerInfo* record) {
    if (record == nullptr) {
        // A row without a player still gets a picture name in the picture columns, so a picture
        // node bound to it has a file to show; the other columns are blank.
        const bool picture = column == 6 || (column >= 10 && column <= 15) || (column >= 18 && column <= 22);
        return picture ? kEmptyPicture : "";
    }
    std::string text;
    switch (column) {
        case 0: text = record->name; break;
        case 1: text = std::to_string(record->team); break;
        case 2:
        case 3:
        case 4:
        case 5: text = std::to_string(record->values[column - 2]); break;
        case 6: text = getKitPicture(record->kit); break;
        case 7: text = std::to_string(record->goldMedals); break;
        case 8: text = std::to_string(record->silverMedals); break;
        case 9: text = std::to_string(record->bronzeMedals); break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: text = getMedalPicture(column, record); break;
        case 16: text = record->secondFlag ? "1" : "0"; break;
        case 17: text = record->firstFlag ? "1.000000" : "0.500000"; break;
        case 18: text = getPlacePicture(record->place, record->team); break;
        case 19: text = getTeamFlagPicture(record->country); break;
        case 20:
        case 21:
        // Fixed place pictures for the record's team, whatever its own place: column 20 gives 1
        // (gold), 21 silver, 22 bronze.
        case 22: text = getPlacePicture(column - 19, record->team); break;
        default: break;
    }
    if (text.size() > kLongestCell) text.resize(kLongestCell);
    return text;
}

std::string QvPlayerInfoData::getString(int column, int row) const {
    const PlayerInfo* r = m_first;
    for (int i = 0; r != nullptr && i < row; ++i) r = r->next;
    // A row past the end leaves r null. A negative row skips the loop and would leave the first
    // record, hence the test.
    return cell(column, row >= 0 ? r : nullptr);
}

std::string QvPlayerInfoData::getString(int column, int row, int team) const {
    const PlayerInfo* r = m_first;
    for (int i = 0; r != nullptr; r = r->next)
        if (r->team == team && i++ == row) break;
    return cell(column, row >= 0 ? r : nullptr);
}

// ---- a cell as a text ----

QvPlayerInfoStringData::~QvPlayerInfoStringData() { Memory::stringDelete(m_own); }

QvPlayerInfoData* QvPlayerInfoStringData::playerInfo() const { return classCast<QvPlayerInfoData>(m_playerInfo); }

std::string QvPlayerInfoStringData::fetch() const {
    QvPlayerInfoData* info = playerInfo();
    return info != nullptr ? info->getString(m_column, m_row) : std::string();
}

std::string QvPlayerInfoStringTeamData::fetch() const {
    QvPlayerInfoData* info = playerInfo();
    return info != nullptr ? info->getString(m_column, m_row, m_team) : std::string();
}

// Must follow every change of m_cached, because changing a string can invalidate its earlier
// c_str() pointer.
void QvPlayerInfoStringData::showCached() { m_shown = m_cached.c_str(); }

// An emptied cache is filled again by the next character() call, so the rows are then read as they
// are at that moment.
void QvPlayerInfoStringData::refresh() {
    if (playerInfo() != nullptr && m_cached.empty())
        m_cached = fetch();
    else
        m_cached.clear();
    showCached();
}

// Unlike the base class it never leaves a filled cache merely emptied; without rows fetch() gives
// an empty text.
void QvPlayerInfoStringTeamData::refresh() {
    m_cached = fetch();
    showCached();
}

bool QvPlayerInfoStringData::onStream(System& system, Stream& stream) {
    if (!Object::onStream(system, stream) || !stream.streamInt(m_row, "Row") || !stream.streamInt(m_column, "Col") ||
        !stream.streamData(system, m_playerInfo, "PlayerInfo", QvPlayerInfoData::absoluteClass()))
        return false;
    // Comes after all fields, as fetch() needs the row, the column and the rows object.
    refresh();
    return true;
}

// Repeats the base visit instead of calling it, because "Team" stands between "Col" and
// "PlayerInfo" and must be known before refresh().
bool QvPlayerInfoStringTeamData::onStream(System& system, Stream& stream) {
    if (!Object::onStream(system, stream) || !stream.streamInt(m_row, "Row") || !stream.streamInt(m_column, "Col") ||
        !stream.streamInt(m_team, "Team") ||
        !stream.streamData(system, m_playerInfo, "PlayerInfo", QvPlayerInfoData::absoluteClass()))
        return false;
    refresh();
    return true;
}

bool QvPlayerInfoStringData::set(System& /*system*/, const char* text) {
    Memory::stringDelete(m_own);
    m_own = Memory::stringDuplicate(text != nullptr ? text : "");
    // The old copy was freed above, so the shown pointer must move to the new one. A null text is
    // stored as an empty one.
    m_shown = m_own;
    return true;
}

bool QvPlayerInfoStringData::set(System& system, float value) {
    char text[64];
    Memory::floatToString(value, 7, text);
    return set(system, text);
}

float QvPlayerInfoStringData::value(System& /*system*/) {
    return m_shown != nullptr ? Memory::stringToFloat(m_shown) : 0.0f;
}

int QvPlayerInfoStringData::character(System& /*system*/, int position) {
    if (m_shown == nullptr) return 0;
    // An empty text counts as not fetched, so a cell that is really blank is looked up again at
    // each read.
    if (m_cached.empty() && playerInfo() != nullptr) {
        m_cached = fetch();
        showCached();
    }
    // A position equal to the length passes and reads the terminating 0, which ends the text for
    // the reader.
    if (position < 0 || position > Memory::stringLength(m_shown)) return 0;
    // Bytes above 127 come out negative: 228 is returned as -28.
    return static_cast<signed char>(m_shown[position]);
}

bool QvPlayerInfoNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) &&
           stream.streamData(system, m_playerInfo, "PlayerInfo", QvPlayerInfoData::absoluteClass());
}

}  // namespace vosk::mosk
