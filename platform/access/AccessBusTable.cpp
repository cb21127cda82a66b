// Table and TableCell on the accessibility bus: tables read cell by cell, with their headers
// and their selected rows and columns.
#include <algorithm>

#include "AccessBusInterface.h"

namespace platform::access::bus {

namespace {

struct TableHandlers : HandlerBase {
    // Reads one number of the table behind the path through `part`; a node with no table reports
    // 0.
    static int TableInt(const char* path, sd_bus_message* reply, int (*part)(const AccessibleTable&))
    {
        const AccessibleTable* table = TableOfNode(PathNode(path));
        return sd_bus_message_append(reply, "i", int32_t(table ? part(*table) : 0));
    }
    static int GetNRows(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        // Only data rows are counted: a table of 10 rows, 1 of them a header row, reports 9. The
        // client's row numbers start after the header rows.
        return TableInt(path, reply, [](const AccessibleTable& t) { return t.RowCount() - t.HeaderRowCount(); });
    }
    static int GetNColumns(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        // As with rows: 6 columns, 2 of them header columns, report 4.
        return TableInt(path, reply, [](const AccessibleTable& t) { return t.ColumnCount() - t.HeaderColumnCount(); });
    }
    // Caption and Summary are given as the null reference for every table.
    static int GetNoObject(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "(so)", "", kNullPath);
    }
    static int GetAccessibleAt(sd_bus_message* m, void* self, sd_bus_error*)
    {
        int32_t row = 0, col = 0;
        sd_bus_message_read(m, "ii", &row, &col);
        // The client's row and column go to TableCellNode with the node's window; no cell there
        // gives the null reference.
        const std::optional<Node> cell = TableCellNode(NodeOf(m).window, row, col);
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), cell); });
    }
    static int GetIndexAt(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t row = 0, col = 0;
        sd_bus_message_read(m, "ii", &row, &col);
        const std::optional<Node> cell = TableCellNode(NodeOf(m).window, row, col);
        // The answer is the cell's index among its parent's children, and -1 where no cell lies at
        // that row and column.
        return sd_bus_reply_method_return(m, "i", int32_t(cell ? IndexInParent(*cell) : -1));
    }
    // Table coordinates of a child index: the cell's, less the header rows and columns.
    static std::optional<std::pair<int, int>> PlaceOfIndex(const Node& table, int index)
    {
        // A child that is not a cell, or a node with no table, has no place. A cell at model row
        // 3, column 2 in a table with 1 header row and 1 header column lies at (2, 1); a header
        // cell comes out with a negative row or column.
        const std::optional<Node> cell = ChildAt(table, index);
        const AccessibleTable* t = TableOfNode(table);
        if (!cell || cell->kind != Node::Kind::Cell || !t)
            return std::nullopt;
        return std::pair(cell->Row() - t->HeaderRowCount(), cell->col - t->HeaderColumnCount());
    }
    static int GetRowAtIndex(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const auto place = PlaceOfIndex(NodeOf(m), index);
        // A header cell's negative row is told as -1, as is an index with no cell.
        return sd_bus_reply_method_return(m, "i", int32_t(place && place->first >= 0 ? place->first : -1));
    }
    static int GetColumnAtIndex(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const auto place = PlaceOfIndex(NodeOf(m), index);
        // Likewise a header cell's negative column is told as -1.
        return sd_bus_reply_method_return(m, "i", int32_t(place && place->second >= 0 ? place->second : -1));
    }
    static std::optional<Node> HeaderOf(const Node& tableNode, int index, bool column)
    {
        // With no table there is no header. The index is in table coordinates and must name a data
        // row or column; the header cell is then found in model coordinates.
        const AccessibleTable* table = TableOfNode(tableNode);
        if (!table)
            return std::nullopt;
        // The header row (column) is the last of the header rows (columns).
        if (column && table->HeaderRowCount() > 0 && Within(index, 0, table->ColumnCount() - table->HeaderColumnCount() - 1))
            return Node::CellOf(tableNode.window, table->HeaderRowCount() - 1, index + table->HeaderColumnCount());
        // For a row header the table needs header columns: with 1 header row and 2 header columns,
        // index 3 gives the cell at model row 4, column 1. For a column header with 2 header rows
        // and 1 header column, index 0 gives the cell at row 1, column 1.
        if (!column && table->HeaderColumnCount() > 0 && Within(index, 0, table->RowCount() - table->HeaderRowCount() - 1))
            return Node::CellOf(tableNode.window, index + table->HeaderRowCount(), table->HeaderColumnCount() - 1);
        // No header rows (for columns) or no header columns (for rows), or an index outside the
        // data, gives no header.
        return std::nullopt;
    }
    static int GetHeaderDescription(sd_bus_message* m, bool column)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::optional<Node> header = HeaderOf(NodeOf(m), index, column);
        // The description is the header cell's name, and an empty string where there is no header.
        return sd_bus_reply_method_return(m, "s", header ? NameOf(*header).c_str() : "");
    }
    static int GetRowDescription(sd_bus_message* m, void*, sd_bus_error*) { return GetHeaderDescription(m, false); }
    static int GetColumnDescription(sd_bus_message* m, void*, sd_bus_error*) { return GetHeaderDescription(m, true); }
    static int GetHeader(sd_bus_message* m, void* self, bool column)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::optional<Node> header = HeaderOf(NodeOf(m), index, column);
        // A missing header is sent as the null reference.
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), header); });
    }
    static int GetRowHeader(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeader(m, self, false); }
    static int GetColumnHeader(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeader(m, self, true); }
    // Every cell spans one row and one column, so both extents answer 1 for any row and column.
    static int GetExtentOne(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "i", int32_t(1)); }
    // Whole selected rows or columns, in table coordinates.
    static std::vector<int> SelectedLines(const Node& node, bool rows)
    {
        const AccessibleTable* table = TableOfNode(node);
        if (!table)
            return {};
        // This bound of 1 << 16 is passed to SelectedRows and SelectedColumns.
        constexpr std::size_t kLimit = 1u << 16;
        std::vector<int> lines = rows ? table->SelectedRows(kLimit) : table->SelectedColumns(kLimit);
        const int header = rows ? table->HeaderRowCount() : table->HeaderColumnCount();
        // The model's lines are shifted into table coordinates, as the client counts them:
        // selected model row 3 with 1 header row becomes 2.
        for (int& line : lines)
            line -= header;
        return lines;
    }
    static int GetNSelectedLines(const char* path, sd_bus_message* reply, bool rows)
    {
        // The count comes from the same list GetSelectedRows and GetSelectedColumns send, so the
        // property and the methods agree.
        return sd_bus_message_append(reply, "i", int32_t(SelectedLines(PathNode(path), rows).size()));
    }
    static int GetNSelectedRows(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return GetNSelectedLines(path, reply, true);
    }
    static int GetNSelectedColumns(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return GetNSelectedLines(path, reply, false);
    }
    static int GetSelectedLines(sd_bus_message* m, bool rows)
    {
        const std::vector<int> lines = SelectedLines(NodeOf(m), rows);
        // The array's length is given in bytes, not elements; an empty list sends an empty array.
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append_array(r, 'i', lines.data(), lines.size() * sizeof(int)); });
    }
    static int GetSelectedRows(sd_bus_message* m, void*, sd_bus_error*) { return GetSelectedLines(m, true); }
    static int GetSelectedColumns(sd_bus_message* m, void*, sd_bus_error*) { return GetSelectedLines(m, false); }
    static int IsLineSelected(sd_bus_message* m, bool rows)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::vector<int> lines = SelectedLines(NodeOf(m), rows);
        // std::binary_search finds the index only if the list is in ascending order; the index is
        // compared in table coordinates, as the list has already been shifted.
        return sd_bus_reply_method_return(m, "b", int(std::binary_search(lines.begin(), lines.end(), int(index))));
    }
    static int IsRowSelected(sd_bus_message* m, void*, sd_bus_error*) { return IsLineSelected(m, true); }
    static int IsColumnSelected(sd_bus_message* m, void*, sd_bus_error*) { return IsLineSelected(m, false); }
    static int IsCellSelected(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t row = 0, col = 0;
        sd_bus_message_read(m, "ii", &row, &col);
        // The client's row and column go to TableCellNode as in GetAccessibleAt; the table is then
        // asked about the cell's own Row() and col, the model's coordinates.
        const std::optional<Node> cell = TableCellNode(NodeOf(m).window, row, col);
        const AccessibleTable* table = TableOfNode(NodeOf(m));
        const bool selected = cell && table && table->IsSelected(cell->Row(), cell->col);
        return sd_bus_reply_method_return(m, "b", int(selected));
    }
    static int GetRowColumnExtentsAtIndex(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const Node node = NodeOf(m);
        const auto place = PlaceOfIndex(node, index);
        const AccessibleTable* table = TableOfNode(node);
        // `place` is in table coordinates, so the header counts are added back before the model is
        // asked. PlaceOfIndex has a place only where TableOfNode found a table, so `table` is set
        // whenever `place` is.
        const bool selected = place && table->IsSelected(place->first + table->HeaderRowCount(), place->second + table->HeaderColumnCount());
        // The reply is: whether a place was found, row, column, spans of 1 and 1, and whether the
        // cell is selected. No place gives false, -1, -1.
        return sd_bus_reply_method_return(m, "biiiib", int(place.has_value()), int32_t(place ? place->first : -1),
                                          int32_t(place ? place->second : -1), int32_t(1), int32_t(1), int(selected));
    }

    // TableCell.
    static int GetOne(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        // RowSpan and ColumnSpan are 1 for every cell.
        return sd_bus_message_append(reply, "i", int32_t(1));
    }
    static std::pair<int, int> CellPlace(const Node& cell)
    {
        // The table is found through the cell's window. Model row 2, column 0 with 1 header row
        // and no header columns gives (1, 0); with no table the place is (-1, -1).
        const AccessibleTable* table = AccessibleTableOf(cell.window);
        return table ? std::pair(cell.Row() - table->HeaderRowCount(), cell.col - table->HeaderColumnCount()) : std::pair(-1, -1);
    }
    static int GetCellPosition(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        const auto [row, col] = CellPlace(PathNode(path));
        return sd_bus_message_append(reply, "(ii)", int32_t(row), int32_t(col));
    }
    static int GetCellTable(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* self, sd_bus_error*)
    {
        // The table is the node of the cell's window.
        return AppendRef(reply, Bus(self), Node::Of(PathNode(path).window));
    }
    static int GetRowColumnSpan(sd_bus_message* m, void*, sd_bus_error*)
    {
        const auto [row, col] = CellPlace(NodeOf(m));
        // The first value is true on every call; the position is CellPlace's, so (-1, -1) with no
        // table.
        return sd_bus_reply_method_return(m, "biiii", 1, int32_t(row), int32_t(col), int32_t(1), int32_t(1));
    }
    static int GetHeaderCells(sd_bus_message* m, void* self, bool column)
    {
        const Node cell = NodeOf(m);
        const auto [row, col] = CellPlace(cell);
        // The header is looked up by the cell's data column (or row). A header cell's own place is
        // negative, so HeaderOf finds nothing for it.
        const std::optional<Node> header = HeaderOf(Node::Of(cell.window), column ? col : row, column);
        return Reply(m, [&](sd_bus_message* r) {
            int e = sd_bus_message_open_container(r, 'a', "(so)");
            // The array holds one reference at most. It is empty where there is no header or where
            // the header is the cell asked about; it is closed either way, so the reply is still a
            // valid a(so).
            if (e >= 0 && header && !(*header == cell))
                e = AppendRef(r, Bus(self), header);
            return e >= 0 ? sd_bus_message_close_container(r) : e;
        });
    }
    static int GetColumnHeaderCells(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeaderCells(m, self, true); }
    static int GetRowHeaderCells(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeaderCells(m, self, false); }

};

} // namespace

// Adding and removing row or column selections goes to Refuse and answers false; row and column
// extents answer 1 for any cell.
const sd_bus_vtable kTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NRows", "i", TableHandlers::GetNRows, 0, 0),
    SD_BUS_PROPERTY("NColumns", "i", TableHandlers::GetNColumns, 0, 0),
    SD_BUS_PROPERTY("Caption", "(so)", TableHandlers::GetNoObject, 0, 0),
    SD_BUS_PROPERTY("Summary", "(so)", TableHandlers::GetNoObject, 0, 0),
    SD_BUS_PROPERTY("NSelectedRows", "i", TableHandlers::GetNSelectedRows, 0, 0),
    SD_BUS_PROPERTY("NSelectedColumns", "i", TableHandlers::GetNSelectedColumns, 0, 0),
    SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", TableHandlers::GetAccessibleAt, 0),
    SD_BUS_METHOD("GetIndexAt", "ii", "i", TableHandlers::GetIndexAt, 0),
    SD_BUS_METHOD("GetRowAtIndex", "i", "i", TableHandlers::GetRowAtIndex, 0),
    SD_BUS_METHOD("GetColumnAtIndex", "i", "i", TableHandlers::GetColumnAtIndex, 0),
    SD_BUS_METHOD("GetRowDescription", "i", "s", TableHandlers::GetRowDescription, 0),
    SD_BUS_METHOD("GetColumnDescription", "i", "s", TableHandlers::GetColumnDescription, 0),
    SD_BUS_METHOD("GetRowExtentAt", "ii", "i", TableHandlers::GetExtentOne, 0),
    SD_BUS_METHOD("GetColumnExtentAt", "ii", "i", TableHandlers::GetExtentOne, 0),
    SD_BUS_METHOD("GetRowHeader", "i", "(so)", TableHandlers::GetRowHeader, 0),
    SD_BUS_METHOD("GetColumnHeader", "i", "(so)", TableHandlers::GetColumnHeader, 0),
    SD_BUS_METHOD("GetSelectedRows", "", "ai", TableHandlers::GetSelectedRows, 0),
    SD_BUS_METHOD("GetSelectedColumns", "", "ai", TableHandlers::GetSelectedColumns, 0),
    SD_BUS_METHOD("IsRowSelected", "i", "b", TableHandlers::IsRowSelected, 0),
    SD_BUS_METHOD("IsColumnSelected", "i", "b", TableHandlers::IsColumnSelected, 0),
    SD_BUS_METHOD("IsSelected", "ii", "b", TableHandlers::IsCellSelected, 0),
    SD_BUS_METHOD("AddRowSelection", "i", "b", TableHandlers::Refuse, 0),
    SD_BUS_METHOD("AddColumnSelection", "i", "b", TableHandlers::Refuse, 0),
    SD_BUS_METHOD("RemoveRowSelection", "i", "b", TableHandlers::Refuse, 0),
    SD_BUS_METHOD("RemoveColumnSelection", "i", "b", TableHandlers::Refuse, 0),
    SD_BUS_METHOD("GetRowColumnExtentsAtIndex", "i", "biiiib", TableHandlers::GetRowColumnExtentsAtIndex, 0),
    SD_BUS_VTABLE_END};

// The spans are fixed at 1, matching GetExtentOne and GetRowColumnSpan.
const sd_bus_vtable kTableCell[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ColumnSpan", "i", TableHandlers::GetOne, 0, 0),
    SD_BUS_PROPERTY("Position", "(ii)", TableHandlers::GetCellPosition, 0, 0),
    SD_BUS_PROPERTY("RowSpan", "i", TableHandlers::GetOne, 0, 0),
    SD_BUS_PROPERTY("Table", "(so)", TableHandlers::GetCellTable, 0, 0),
    SD_BUS_METHOD("GetRowColumnSpan", "", "biiii", TableHandlers::GetRowColumnSpan, 0),
    SD_BUS_METHOD("GetColumnHeaderCells", "", "a(so)", TableHandlers::GetColumnHeaderCells, 0),
    SD_BUS_METHOD("GetRowHeaderCells", "", "a(so)", TableHandlers::GetRowHeaderCells, 0),
    SD_BUS_VTABLE_END};

} // namespace platform::access::bus
