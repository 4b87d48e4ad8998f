#pragma once
// A scoreboard's rows: one record per player with texts (name, team, four counters) and pictures
// (kit, medals, place medal, country flag), every cell answered as a text (a number or a picture
// file name); text data objects bound to one cell, so that ordinary text and picture nodes show
// it; and a node that only refers to the rows.
#include <string>

#include "menuframework/Data.h"
#include "menuframework/Node.h"

namespace vosk::mosk {

struct PlayerInfo {
    std::string name;
    int team = 0;
    int values[4] = {0, 0, 0, 0};  // columns 2 to 5
    int kit = 0;
    int goldMedals = 0;
    int silverMedals = 0;
    bool firstFlag = false;   // column 17
    bool secondFlag = false;  // column 16
    int bronzeMedals = 0;
    PlayerInfo* next = nullptr;
    PlayerInfo* previous = nullptr;
    int place = 0;
    int country = 0;
};

class QvPlayerInfoData : public Data {
    MOSK_RUNTIME_CLASS(QvPlayerInfoData);

public:
    static constexpr const char* kEmptyPicture = "Debriefing/medals/empty_8x8.tga";
    static constexpr size_t kLongestCell = 4095;

    explicit QvPlayerInfoData(const char* name = nullptr) : Data(name) {}
    ~QvPlayerInfoData() override;
    QvPlayerInfoData(const QvPlayerInfoData&) = delete;
    QvPlayerInfoData& operator=(const QvPlayerInfoData&) = delete;

    // Visits nothing.
    bool onStream(System& /*system*/, Stream& /*stream*/) override { return true; }
    using Data::character;
    using Data::set;
    using Data::value;
    bool set(System& /*system*/, const char* /*text*/) override { return true; }
    bool set(System& /*system*/, float /*value*/) override { return true; }
    float value(System& /*system*/) override { return 1.0f; }
    // The rows are no text: a one-character text, so that a reader of it as a text ends.
    int character(System& /*system*/, int position) override { return position == 0 ? 1 : 0; }

    // Arguments 9 to 11 are taken and not kept; the medal counts start at 0.
    PlayerInfo* addPlayer(const std::string& name, int team, int value2, int value3, int value4, int value5, int kit,
                          bool firstFlag, bool secondFlag, int, int, int, int place, int country);
    PlayerInfo* pushLast(PlayerInfo* record);
    // The first record from the front with exactly this name; nothing when there is none.
    void removePlayer(const std::string& name);
    void removePlayer(PlayerInfo* record);
    void clear();
    int getNumberOfPlayers() const { return m_count; }
    PlayerInfo* first() const { return m_first; }
    PlayerInfo* last() const { return m_last; }

    // The text of a cell, rows counted from 0 at the front (with a team, over that team's records).
    std::string getString(int column, int row) const;
    std::string getString(int column, int row, int team) const;
    static std::string getMedalPicture(int column, const PlayerInfo* record);
    static std::string getKitPicture(int kit);
    static std::string getPlacePicture(int place, int team);
    static std::string getTeamFlagPicture(int country);

private:
    static std::string cell(int column, const PlayerInfo* record);

    PlayerInfo* m_first = nullptr;
    PlayerInfo* m_last = nullptr;
    int m_count = 0;
};

// One cell's text; the text is fetched again once the cache was emptied.
class QvPlayerInfoStringData : public Data {
    MOSK_RUNTIME_CLASS(QvPlayerInfoStringData);

public:
    explicit QvPlayerInfoStringData(const char* name = nullptr) : Data(name) {}
    ~QvPlayerInfoStringData() override;
    QvPlayerInfoStringData(const QvPlayerInfoStringData&) = delete;
    QvPlayerInfoStringData& operator=(const QvPlayerInfoStringData&) = delete;

    bool onStream(System& system, Stream& stream) override;
    using Data::character;
    using Data::set;
    using Data::value;
    // The shown text becomes an own copy; the cached text stays.
    bool set(System& system, const char* text) override;
    // The number with 7 decimals.
    bool set(System& system, float value) override;
    float value(System& system) override;
    // The byte at the position as a signed value; 0 at the end or without a shown text.
    int character(System& system, int position) override;

    QvPlayerInfoData* playerInfo() const;

    std::string m_cached;
    char* m_own = nullptr;
    // Either m_cached's text or m_own.
    const char* m_shown = nullptr;
    Data* m_playerInfo = nullptr;
    int m_row = 0;
    int m_column = 0;

protected:
    virtual std::string fetch() const;
    // After the visit: the cache filled when it was empty, else emptied.
    virtual void refresh();
    void showCached();
};

class QvPlayerInfoStringTeamData : public QvPlayerInfoStringData {
    MOSK_RUNTIME_CLASS(QvPlayerInfoStringTeamData);

public:
    explicit QvPlayerInfoStringTeamData(const char* name = nullptr) : QvPlayerInfoStringData(name) {}
    bool onStream(System& system, Stream& stream) override;

    int m_team = 1;

protected:
    std::string fetch() const override;
    // After the visit: the cache fetched anew.
    void refresh() override;
};

class QvPlayerInfoNode : public Node {
    MOSK_RUNTIME_CLASS(QvPlayerInfoNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) override {
        return true;
    }

    Data* m_playerInfo = nullptr;
};

}  // namespace vosk::mosk
