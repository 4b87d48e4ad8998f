#pragma once
// The information grid: a fixed grid of cells over the ground plane (x and z) whose cells list the
// handles of the records lying in them, each record entered as a disc of its physical radius in
// every cell its disc's square touches. The queries touch only the cells of the area searched and
// test each handle once; entries, cell elements and the scratch list of a query are pooled or
// reused, so a query allocates nothing once the scratch list has grown.
#include <map>
#include <vector>

#include "AIKnowledge/IAIInformationGrid.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Information;

class AIInformationGrid final : public IAIInformationGrid {
public:
    // One per filed handle, shared by its cell elements: where the record was when entered or last
    // moved, and its radius when entered.
    struct InfoInfo : AIPooled<InfoInfo, 64> {
        float x = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
        bool visited = false;
    };
    struct GridCellElem : AIPooled<GridCellElem, 256> {
        unsigned int handle = 0;
        InfoInfo* info = nullptr;
        GridCellElem* prev = nullptr;
        GridCellElem* next = nullptr;
    };
    // The elements of a cell, newest first.
    struct GridCell {
        GridCellElem* head = nullptr;
    };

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
    void drop(std::map<unsigned int, InfoInfo*>::iterator entry);
    void move(std::map<unsigned int, InfoInfo*>::iterator entry, Information* record);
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
    std::map<unsigned int, InfoInfo*> m_infoMap;
    mutable std::vector<InfoInfo*> mVisited;
};

}  // namespace vosk::qv::ai
