// A table of texts under column headings.
#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QTableWidget>

namespace kirvo::platform {

// Rows of texts under column headings, read only, in the window font:
// the arrow keys, Page Up and Down, Home and End move from cell to cell,
// Tab moves the focus on as in any form. Columns are as wide as their
// texts; the table scrolls when they are more than it shows. Its outline
// stands out from the window in every palette. Assistive technology reads
// it as a table with its column headings.
class TTable : public QTableWidget {
    Q_OBJECT
public:
    // geometry: place and size in the parent, pixels; empty at first.
    TTable(QWidget* parent, const QRect& geometry);

    // Shows rows under headings; each row as many texts as headings (fewer:
    // the rest empty). Cells that keep their text stay as they are, so the
    // current cell and the scrolled place stay where the user left them.
    void SetRows(const QStringList& headings, const QList<QStringList>& rows);
    // The text of cell (row, column); empty where there is none.
    QString Cell(int row, int column) const;

protected:
    // The frame, then an outline as TEdit draws it.
    bool event(QEvent* event) override;

private:
    // Puts text into cell (row, column) unless it holds it already.
    void SetCell(int row, int column, const QString& text);
};

}  // namespace kirvo::platform
