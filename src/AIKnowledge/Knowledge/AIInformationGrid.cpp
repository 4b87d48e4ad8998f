/*
 * Lists the handles of information records by ground cell, so that an area query looks at a few
 * cells instead of the whole table. The table m_infoMap owns one entry per filed handle and stays
 * sorted by handle; the cells only borrow pointers to those entries, so an entry leaves its cells
 * before it is freed. The stored place and radius of an entry alone determine its cells, which is
 * why a change of place goes through move(). The area queries turn their shape into a cell range
 * and share scan(), and their results are appended to the caller's vector without clearing it.
 */
#include "AIKnowledge/Knowledge/AIInformationGrid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Frustum.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kGridPath = "AIKnowledge/AIInformationGrid";

// The cell of a coordinate: truncated toward zero, then clamped to 0 .. count - 1 (a value that is
// not a number lands in cell 0).
int cellOf(float offset, float extent, int count) {
    const float at = static_cast<float>(count) * offset / extent;
    // Written as a negation so that a NaN fails it too. Both border tests come before the cast,
    // which keeps the conversion to int in range: with 8 cells over 1000 units, an offset of 250
    // gives 2.0 and cell 2, while 5000 gives 40.0 and stops at cell 7.
    if (!(at >= 1.0f)) return 0;
    if (at >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(at);
}

// A record without a physical plug-in counts as a point: its radius of 0 puts it in a single cell.
float physicalRadius(Information* record) {
    const auto* physical = static_cast<const IPIPhysical*>(record->getPlugIn(IPTPhysical));
    return physical != nullptr ? physical->getRadius() : 0.0f;
}

// The point where three planes meet (n.p + d = 0 on each); false when two of them are parallel.
bool meet(const zarn::Plane& a, const zarn::Plane& b, const zarn::Plane& c, float& x, float& z) {
    const auto cross = [](const zarn::Vec3& u, const zarn::Vec3& v) {
        return zarn::Vec3(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    };
    // Cramer's rule by cross products; y is left out because the grid only covers the ground. For
    // the planes x = 2, y = 0 and z = 5 (d of -2, 0 and -5) the three products are the unit axes
    // and det is 1, which gives x = 2 and z = 5.
    const zarn::Vec3 bc = cross(b.normal, c.normal), ca = cross(c.normal, a.normal), ab = cross(a.normal, b.normal);
    const float det = a.normal.x * bc.x + a.normal.y * bc.y + a.normal.z * bc.z;
    if (!(std::fabs(det) > 1e-12f)) return false;
    x = -(a.d * bc.x + b.d * ca.x + c.d * ab.x) / det;
    z = -(a.d * bc.z + b.d * ca.z + c.d * ab.z) / det;
    return std::isfinite(x) && std::isfinite(z);
}

void warnStale() { zarn::streamWarning() << "Invalid information found in AIInformationGrid!"; }

}  // namespace

// At least one cell and a positive extent must remain, since cellOf() divides by the extent and
// clamps to count - 1. The negated tests also replace a NaN extent by 1.
AIInformationGrid::AIInformationGrid(int id, int columns, int rows, zarn::Vec2 origin, zarn::Vec2 extent)
    : mId(id), mColumns(columns < 1 ? 1 : columns), mRows(rows < 1 ? 1 : rows), mOrigin(origin), mExtent(extent) {
    if (!(mExtent.x > 0.0f)) mExtent.x = 1.0f;
    if (!(mExtent.y > 0.0f)) mExtent.y = 1.0f;
    try {
        m_grid.resize(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows));
    } catch (const std::bad_alloc&) {
        zarn::streamError() << "AI::Allocation failed";
        // The counts shrink together with the array, because cell indices are computed from
        // mColumns and clamped by both counts.
        mColumns = mRows = 1;
        m_grid.resize(1);
    }
}

// Freeing goes through the table, where an entry stands once; through the cells, an entry that
// spans several would be deleted repeatedly.
AIInformationGrid::~AIInformationGrid() {
    for (auto& entry : m_infoMap) delete entry.second;
}

// The y of a Vec2 is the world's z here. With origin -500, extent 1000 and 10 columns, x from -420
// to 130 covers columns 0 to 6. Places beyond the grid fall into the border cells for records and
// queries alike, so a query out there still meets the records listed there.
void AIInformationGrid::getMinMax(int& minColumn, int& maxColumn, int& minRow, int& maxRow, const zarn::Vec2& low,
                                  const zarn::Vec2& high) const {
    minColumn = cellOf(low.x - mOrigin.x, mExtent.x, mColumns);
    maxColumn = cellOf(high.x - mOrigin.x, mExtent.x, mColumns);
    minRow = cellOf(low.y - mOrigin.y, mExtent.y, mRows);
    maxRow = cellOf(high.y - mOrigin.y, mExtent.y, mRows);
}

// The range is computed anew each time instead of being stored, so x, z and radius must not change
// while the entry is listed unless its cells are changed with them; leave() would otherwise search
// the wrong cells.
AIInformationGrid::Range AIInformationGrid::rangeOf(const InfoInfo& info) const {
    Range range{};
    getMinMax(range.minColumn, range.maxColumn, range.minRow, range.maxRow,
              zarn::Vec2(info.x - info.radius, info.z - info.radius),
              zarn::Vec2(info.x + info.radius, info.z + info.radius));
    return range;
}

int AIInformationGrid::countInCell(int column, int row) const {
    // Both coordinates are checked, not just the final index: in a grid of 10 columns, column 10
    // of row 0 would otherwise read column 0 of row 1.
    if (column < 0 || column >= mColumns || row < 0 || row >= mRows) return 0;
    return static_cast<int>(m_grid[static_cast<size_t>(column + mColumns * row)].size());
}

void AIInformationGrid::enter(unsigned int handle, InfoInfo* info, const Range& range) {
    for (int row = range.minRow; row <= range.maxRow; ++row)
        for (int column = range.minColumn; column <= range.maxColumn; ++column) {
            // The catch sits inside the loops, so a cell that cannot grow is skipped while the
            // rest of the range still gets its element. A later leave() then reports the skipped
            // cell.
            try {
                m_grid[static_cast<size_t>(column + mColumns * row)].push_back(GridCellElem{handle, info});
            } catch (const std::bad_alloc&) {
                zarn::streamError() << "AI::Allocation failed";
            }
        }
}

void AIInformationGrid::leave(unsigned int handle, const Range& range, const char* text) {
    for (int row = range.minRow; row <= range.maxRow; ++row)
        for (int column = range.minColumn; column <= range.maxColumn; ++column) {
            const int cellId = column + mColumns * row;
            GridCell& cell = m_grid[static_cast<size_t>(cellId)];
            const auto element =
                std::find_if(cell.begin(), cell.end(), [handle](const GridCellElem& e) { return e.handle == handle; });
            if (element == cell.end()) {
                reportAIAssertion(kGridPath, __LINE__, "removeIt != m_grid[cellId].elements.end()",
                                  (std::string(text) + std::to_string(mId)).c_str());
                // The remaining cells must still be cleared, as the caller may free the entry
                // their elements point to.
                continue;
            }
            // Erasing in place keeps the others in order of entry, which the queries' newest-first
            // reading relies on; swapping in the last element would break it.
            cell.erase(element);
        }
}

AIInformationGrid::Filed::iterator AIInformationGrid::filed(unsigned int handle) {
    // The binary search needs the table sorted by handle, which addInfo() preserves by inserting
    // at the lower bound. That bound may be the next larger handle, hence the equality test.
    const auto entry = std::lower_bound(m_infoMap.begin(), m_infoMap.end(), handle,
                                        [](const Filed::value_type& e, unsigned int h) { return e.first < h; });
    return entry != m_infoMap.end() && entry->first == handle ? entry : m_infoMap.end();
}

void AIInformationGrid::unfile(const Filed::value_type& entry) {
    // The cells come first: rangeOf() still reads the entry, and the cells point to it. Afterwards
    // the table's pair holds a dangling pointer until the caller erases or overwrites it.
    leave(entry.first, rangeOf(*entry.second), "Internal error, remove element. ");
    delete entry.second;
}

void AIInformationGrid::drop(Filed::iterator entry) {
    unfile(*entry);
    m_infoMap.erase(entry);
}

void AIInformationGrid::move(InfoInfo& info, unsigned int handle, Information* record) {
    // Taken before x and z change, since the old cells can only be found from the old place. The
    // radius stays as it was on entry.
    const Range before = rangeOf(info);
    const zarn::Pos3& at = record->getPosition();
    info.x = at.x;
    info.z = at.z;
    const Range after = rangeOf(info);
    // The new place is already stored, so the circle and rectangle tests see it even when no cell
    // changes. Otherwise the element is relisted at the back of its cells and counts as newest
    // there.
    if (before == after) return;
    leave(handle, before, "Internal error, update element, remove part. ");
    enter(handle, &info, after);
}

void AIInformationGrid::addInfo(unsigned int handle) {
    Information* record = informationOf(handle);
    if (record == nullptr) return;
    // The lower bound is kept, unlike in filed(), because it is also the insertion point for a new
    // handle.
    const auto place = std::lower_bound(m_infoMap.begin(), m_infoMap.end(), handle,
                                        [](const Filed::value_type& e, unsigned int h) { return e.first < h; });
    if (place != m_infoMap.end() && place->first == handle) {
        move(*place->second, handle, record);
        return;
    }
    auto* info = new (std::nothrow) InfoInfo;
    if (info == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    const zarn::Pos3& at = record->getPosition();
    info->x = at.x;
    info->z = at.z;
    info->radius = physicalRadius(record);
    // The table comes before the cells, so that if it cannot grow the entry can be deleted while
    // no cell points to it.
    try {
        m_infoMap.emplace(place, handle, info);
    } catch (const std::bad_alloc&) {
        zarn::streamError() << "AI::Allocation failed";
        delete info;
        return;
    }
    enter(handle, info, rangeOf(*info));
}

// A handle that no longer resolves is ignored and its entry keeps the last place. A live handle
// that was never filed is reported, not entered as addInfo() would do.
void AIInformationGrid::updatePosition(unsigned int handle) {
    Information* record = informationOf(handle);
    if (record == nullptr) return;
    const auto entry = filed(handle);
    if (entry == m_infoMap.end()) {
        reportAIAssertion(kGridPath, __LINE__, "mapIt != m_infoMap.end()",
                          ("infoHandle not found in infoMap " + std::to_string(mId)).c_str());
        return;
    }
    move(*entry->second, handle, record);
}

// Works from the stored entry without resolving the handle, so a record that is already gone can
// still be taken out.
void AIInformationGrid::removeInfo(unsigned int handle) {
    const auto entry = filed(handle);
    if (entry == m_infoMap.end()) {
        reportAIAssertion(kGridPath, __LINE__, "mapIt != m_infoMap.end()",
                          (std::to_string(handle) + " is not a member of grid").c_str());
        return;
    }
    drop(entry);
}

// False means one thing only: the record is live and the predicate refused its removal. A handle
// that is not filed counts as removed, and a stale handle or a null predicate lets the removal go
// ahead.
bool AIInformationGrid::safeRemoveInfo(unsigned int handle, IAIInformationGridPredicate* predicate) {
    const auto entry = filed(handle);
    if (entry == m_infoMap.end()) return true;
    Information* record = informationOf(handle);
    if (record != nullptr && predicate != nullptr && !predicate->includeInformation(record)) return false;
    drop(entry);
    return true;
}

// Although const, a query writes the marks of the shared entries. A predicate must therefore not
// start another query on the same grid, nor add, move or remove handles, while the scan walks the
// cells.
template <class Test>
void AIInformationGrid::scan(const Range& range, std::vector<unsigned int>& out, IAIInformationGridPredicate* predicate,
                             Test&& test) const {
    // Every element of a cell stands for a filed handle: an empty table has nothing to scan.
    if (m_infoMap.empty()) return;
    // A fresh number for this query; when the numbers run out, every mark starts again from 0.
    if (++mQuery == 0) {
        for (const auto& entry : m_infoMap) entry.second->seenBy = 0;
        // New entries carry mark 0, so 0 must never number a query, or they would seem already
        // met.
        mQuery = 1;
    }
    const uint32_t query = mQuery;
    for (int row = range.minRow; row <= range.maxRow; ++row)
        for (int column = range.minColumn; column <= range.maxColumn; ++column) {
            const GridCell& cell = m_grid[static_cast<size_t>(column + mColumns * row)];
            for (auto e = cell.rbegin(); e != cell.rend(); ++e) {
                InfoInfo& info = *e->info;
                if (info.seenBy == query) continue;
                // Marked before any test, so a record spread over four cells is judged once even
                // if rejected, and a stale handle is warned of once per query.
                info.seenBy = query;
                Information* record = informationOf(e->handle);
                if (record == nullptr) {
                    warnStale();
                    continue;
                }
                if (predicate != nullptr && !predicate->includeInformation(record)) continue;
                if (test(info, *record)) out.push_back(e->handle);
            }
        }
}

void AIInformationGrid::getInformationWithinCircle(const zarn::Vec2& centre, float radius,
                                                   std::vector<unsigned int>& out,
                                                   IAIInformationGridPredicate* predicate) const {
    Range range{};
    getMinMax(range.minColumn, range.maxColumn, range.minRow, range.maxRow,
              zarn::Vec2(centre.x - radius, centre.y - radius), zarn::Vec2(centre.x + radius, centre.y + radius));
    scan(range, out, predicate, [&](const InfoInfo& info, Information&) {
        const float reach = radius + info.radius;
        const float dx = centre.x - info.x, dz = centre.y - info.z;
        // Compares squares to avoid a root, and touching is not enough: radius 10 and a record
        // radius of 2 at distance 12 give 144 > 144, which fails. The place is the filed one, only
        // as recent as the last move.
        return reach * reach > dx * dx + dz * dz;
    });
}

void AIInformationGrid::getInformationWithinRectangle(const zarn::Vec2& low, const zarn::Vec2& high,
                                                      std::vector<unsigned int>& out,
                                                      IAIInformationGridPredicate* predicate) const {
    Range range{};
    getMinMax(range.minColumn, range.maxColumn, range.minRow, range.maxRow, low, high);
    scan(range, out, predicate, [&](const InfoInfo& info, Information&) {
        const float r = info.radius;
        // Tests the square around the disc, edges included. For a rectangle ending at (10, 10), a
        // record at (12.5, 12.5) with radius 3 is found, since 9.5 is below 10, although its disc
        // stays clear of the corner.
        return !(high.x < info.x - r) && !(low.x > info.x + r) && !(high.y < info.z - r) && !(low.y > info.z + r);
    });
}

void AIInformationGrid::getInformationWithinFrustum(const zarn::Frustum& frustum, std::vector<unsigned int>& out,
                                                    IAIInformationGridPredicate* predicate) const {
    // The ground box of the eight corners, each where a side plane (0 or 1), a top or bottom plane
    // (2 or 3) and the near or far plane (4 or 5) meet. The corners are taken from the planes, which
    // the test below uses, rather than from the frustum's points: those lie inside its side planes
    // wherever its opening is not narrow. Without eight corners the whole grid is scanned.
    Range range{0, mColumns - 1, 0, mRows - 1};
    zarn::Vec2 low(0.0f, 0.0f), high(0.0f, 0.0f);
    bool corners = true;
    for (int i = 0; i < 8 && corners; ++i) {
        float x = 0.0f, z = 0.0f;
        // The three bits of i pick one plane from each pair: i = 5 takes planes 1, 2 and 5.
        corners = meet(frustum.mWorldPlanes[i & 1], frustum.mWorldPlanes[2 + ((i >> 1) & 1)],
                       frustum.mWorldPlanes[4 + ((i >> 2) & 1)], x, z);
        // The first corner starts the box; starting from (0, 0) would stretch it to the world
        // origin.
        if (i == 0) low = high = zarn::Vec2(x, z);
        low.x = std::min(low.x, x), low.y = std::min(low.y, z);
        high.x = std::max(high.x, x), high.y = std::max(high.y, z);
    }
    if (corners) getMinMax(range.minColumn, range.maxColumn, range.minRow, range.maxRow, low, high);
    scan(range, out, predicate, [&](const InfoInfo& info, Information& record) {
        const zarn::Pos3& p = record.getPosition();
        // A record passes unless its sphere lies wholly on the positive side of some plane. The
        // live position is read because the filed entry has no height, while the cells searched
        // still depend on the filed place.
        for (const zarn::Plane& plane : frustum.mWorldPlanes)
            if (!(plane.normal.x * p.x + plane.normal.y * p.y + plane.normal.z * p.z + plane.d <= info.radius))
                return false;
        return true;
    });
}

void AIInformationGrid::getAllInformation(std::vector<unsigned int>& out, IAIInformationGridPredicate* include,
                                          IAIInformationGridPredicate* remove) {
    // Without predicates no handle is resolved, so stale ones are returned too and stay filed.
    if (include == nullptr && remove == nullptr) {
        for (const auto& entry : m_infoMap) out.push_back(entry.first);
        return;
    }
    // In handle order; the entries that stay close up behind those dropped.
    auto kept = m_infoMap.begin();
    for (auto entry = m_infoMap.begin(); entry != m_infoMap.end(); ++entry) {
        Information* record = informationOf(entry->first);
        bool drop = record == nullptr;
        if (drop)
            warnStale();
        else
            drop = remove != nullptr && remove->includeInformation(record);
        // The removal test runs first, so a dropped handle never reaches the results; one that
        // `include` refuses stays filed.
        if (drop) {
            unfile(*entry);
            continue;
        }
        if (include == nullptr || include->includeInformation(record)) out.push_back(entry->first);
        *kept++ = *entry;
    }
    // Cuts off the leftover pairs, some of which may point to freed entries. With handles 3, 5 and
    // 8 and 5 dropped, 8 has moved to the second place and the third is erased here.
    m_infoMap.erase(kept, m_infoMap.end());
}

}  // namespace vosk::qv::ai
