/*
 * Shows texts in a read-only grid that can be refilled in place. SetRows fits the grid to the data
 * and passes each text through SetCell, which touches a cell only if its text differs. Painting is
 * left to Qt, and event() then adds the outline on top.
 */
#include "TTable.h"

#include <QHeaderView>
#include <QPainter>

#include "TApplication.h"

namespace kirvo::platform {

TTable::TTable(QWidget* parent, const QRect& geometry) : QTableWidget(parent) {
    setFont(TApplication::WindowFont());
    horizontalHeader()->setFont(TApplication::WindowFont());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the next control, as in the rest of the form.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    // The first column numbers the rows already.
    verticalHeader()->hide();
    // Measured from the table's font, so setFont has to come first.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setGeometry(geometry);
}

void TTable::SetRows(const QStringList& headings, const QList<QStringList>& rows) {
    const auto columns = static_cast<int>(headings.size());
    if (columnCount() != columns || horizontalHeaderItem(0) == nullptr) {
        setColumnCount(columns);
        setHorizontalHeaderLabels(headings);
    }
    // Surplus rows are dropped with their items; new rows start without items, which SetCell
    // creates.
    setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QStringList& texts = rows[row];
        for (int column = 0; column < columns; ++column) {
            SetCell(row, column, column < texts.size() ? texts[column] : QString());
        }
    }
    // Widths come from the cell texts, so this follows the filling.
    resizeColumnsToContents();
}

QString TTable::Cell(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

void TTable::SetCell(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) {
        // The table takes ownership of the new item.
        setItem(row, column, new QTableWidgetItem(text));
    } else if (cell->text() != text) {
        cell->setText(text);
    }
}

bool TTable::event(QEvent* event) {
    const bool taken = QTableWidget::event(event);
    if (event->type() == QEvent::Paint) {
        // Styles outline views in a shade of the face, which a dark or
        // high-contrast palette leaves nearly invisible.
        QPainter painter(this);
        painter.setPen(QPen(TApplication::OutlineColor(), 1));
        // Half a pixel inward keeps the one-pixel pen inside the widget: at width 200 the edges
        // run at x = 0.5 and 199.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return taken;
}

}  // namespace kirvo::platform
