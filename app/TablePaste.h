// Cells pasted from a spreadsheet into a table of the window: tab-separated columns, one line a
// row, from the current cell down and to the right.
#pragma once

class QString;
class QTableWidget;

namespace kev {

// Fills `table` from its current cell with `text` as a spreadsheet copies it (tabs between cells,
// a line a row, "\r\n" or "\n"); the table grows by the rows it needs and one empty row more, and
// cells beyond its last column are left out.
void pasteIntoTable(QTableWidget* table, const QString& text);

} // namespace kev
