#pragma once
// The information grid: a fixed grid of cells over the ground plane (x and z) whose cells list the
// handles of the records lying in them, each record entered as a disc of its physical radius in
// every cell its disc's square touches. The queries touch only the cells of the area searched and
// test each handle once; the entries are pooled, and each cell's list and the table of filed
// handles are arrays that only grow, so a query allocates nothing and walks memory in order.
#include <cstdint>
#include <utility>
#include <vector>

#include "AIKnowledge/IAIInformationGrid.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Information;

class AIInformationGrid final : public IAIInformationGrid {
public:
    // One per filed handle, shared by its cell elements: where the record was when entered or last
    // moved, its radius when entered, and the number of the last query that met it.
    struct InfoInfo : AIPooled<InfoInfo, 64> {
        float x = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
        uint32_t seenBy = 0;
    };
    struct GridCellElem {
        unsigned int handle = 0;
        InfoInfo* info = nullptr;
    };
    // The elements of a cell, oldest first: the queries read them from the back, newest first.
    using GridCell = std::vector<GridCellElem>;

    // `columns` by `rows` empty cells over `extent` from `origin` (both (x, z)). A count below 1 is
    // taken as 1 and an extent that is not above 0 as 1: the environment warns of such settings.
    AIInformationGrid(int id, int columns, int rows, zarn::Vec2 origin, zarn::Vec2 extent);
    ~AIInformationGrid();
    AIInformationGrid(const AIInformationGrid&) = delete;
    AIInformationGrid& operator=(const AIInformationGrid&) = delete;

    void addInfo(unsigned int handle) override;
    void removeInfo(unsigned int handle) override;
    bool safeRemoveInfo(unsigned int handle, IAIInformationGridPredicate* predicate) override;
    void updatePosition(unsigned int handle) override;
    void addAndUpdatePosition(unsigned int handle) override { addInfo(handle); }
    void getInformationWithinCircle(const zarn::Vec2& centre, float radius, std::vector<unsigned int>& out,
                                    IAIInformationGridPredicate* predicate) const override;
    void getInformationWithinFrustum(const zarn::Frustum& frustum, std::vector<unsigned int>& out,
                                     IAIInformationGridPredicate* predicate) const override;
    void getInformationWithinRectangle(const zarn::Vec2& low, const zarn::Vec2& high, std::vector<unsigned int>& out,
                                       IAIInformationGridPredicate* predicate) const override;
    using IAIInformationGrid::getAllInformation;
    void getAllInformation(std::vector<unsigned int>& out, IAIInformationGridPredicate* include,
                           IAIInformationGridPredicate* remove) override;

    // The cell range of the (x, z) box from `low` to `high`: each corner's column and row truncated
    // toward zero, then clamped to the border cells.
    void getMinMax(int& minColumn, int& maxColumn, int& minRow, int& maxRow, const zarn::Vec2& low,
                   const zarn::Vec2& high) const;

    int getId() const { return mId; }
    int getColumns() const { return mColumns; }
    int getRows() const { return mRows; }
    const zarn::Vec2& getOrigin() const { return mOrigin; }
    const zarn::Vec2& getExtent() const { return mExtent; }
    // The number of elements listed in a cell (0 for a cell outside the grid) and of filed handles.
    int countInCell(int column, int row) const;
    size_t size() const { return m_infoMap.size(); }

private:
    struct Range {
        int minColumn, maxColumn, minRow, maxRow;
        bool operator==(const Range&) const = default;
    };
    Range rangeOf(const InfoInfo& info) const;
    void enter(unsigned int handle, InfoInfo* info, const Range& range);
    // Unlinks the handle's element from every cell of the range; a cell without one is reported with
    // the text given.
    void leave(unsigned int handle, const Range& range, const char* text);
    // The filed handles in increasing order, each with its entry.
    using Filed = std::vector<std::pair<unsigned int, InfoInfo*>>;
    Filed::iterator filed(unsigned int handle);
    // Takes the entry out of its cells and frees it; `drop` also takes it out of the table.
    void unfile(const Filed::value_type& entry);
    void drop(Filed::iterator entry);
    void move(InfoInfo& info, unsigned int handle, Information* record);
    // The scan of the queries: every handle listed in the cells of the range, once, that resolves and
    // the predicate accepts, handed to the shape test.
    template <class Test>
    void scan(const Range& range, std::vector<unsigned int>& out, IAIInformationGridPredicate* predicate,
              Test&& test) const;

    int mId;
    int mColumns;
    int mRows;
    zarn::Vec2 mOrigin;
    zarn::Vec2 mExtent;
    std::vector<GridCell> m_grid;  // cell c = column + columns x row
    Filed m_infoMap;
    // Numbers the queries, so that a query knows the entries it has met by their mark alone.
    mutable uint32_t mQuery = 0;
};

}  // namespace vosk::qv::ai
