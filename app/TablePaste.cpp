/*
 * Splits the pasted text into lines and cells and writes them over the table as new items.
 */
#include "app/TablePaste.h"

#include <QStringList>
#include <QTableWidget>

#include <algorithm>

namespace kev {

void pasteIntoTable(QTableWidget* table, const QString& text) {
    // With no current cell Qt gives -1, and the paste starts at 0.
    const int top = std::max(0, table->currentRow());
    const int left = std::max(0, table->currentColumn());
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    // Three lines pasted at row 2 need 2 + 3 + 1 = 6 rows.
    if (table->rowCount() < top + lines.size() + 1)
        table->setRowCount(top + static_cast<int>(lines.size()) + 1);
    for (int r = 0; r < lines.size(); ++r) {
        QString line = lines[r];
        line.remove(QLatin1Char('\r'));
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size() && left + c < table->columnCount(); ++c)
            table->setItem(top + r, left + c, new QTableWidgetItem(cells[c].trimmed()));
    }
}

} // namespace kev
