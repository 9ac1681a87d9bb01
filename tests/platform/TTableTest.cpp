// Tables: rows of texts under headings, read only; new rows leave the cells
// that keep their texts, the current cell among them, as they were; the
// arrow keys move from cell to cell and Tab leaves the table; assistive
// technology reads a table with its headings and cells.
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "PlatformTestMain.h"
#include "TButton.h"
#include "TForm.h"
#include "TTable.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TButton;
using kirvo::platform::TForm;
using kirvo::platform::TTable;

namespace {

const QStringList kHeadings{"Line", "Seed", "Fst"};

}  // namespace

class TTableTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsRowsUnderHeadings();
    void newRowsKeepTheCurrentCell();
    void keysMoveWithinAndTabLeaves();
    void screenReadersReadATable();

private:
    TForm* form_ = nullptr;    // window of the current test
    TTable* table_ = nullptr;  // first tab stop
    TButton* next_ = nullptr;  // second tab stop
};

void TTableTest::init() {
    form_ = new TForm(FormLayout{"Table", 30, 30, 400, 200, QSize(300, 150)});
    table_ = new TTable(form_->Client(), QRect(8, 8, 280, 100));
    next_ = new TButton(form_->Client(), QRect(8, 112, 75, 25), "Next");
    form_->SetTabOrder({table_, next_});
    table_->SetRows(kHeadings, {{"1", "123", "0.5"}, {"2", "not a run link"}, {"3", "7", ""}});
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TTableTest::cleanup() { delete form_; }

void TTableTest::showsRowsUnderHeadings() {
    QCOMPARE(table_->columnCount(), 3);
    QCOMPARE(table_->rowCount(), 3);
    for (int column = 0; column < 3; ++column) QCOMPARE(table_->horizontalHeaderItem(column)->text(), kHeadings[column]);
    QCOMPARE(table_->Cell(0, 2), QString("0.5"));
    // A short row's missing cells are empty.
    QCOMPARE(table_->Cell(1, 1), QString("not a run link"));
    QCOMPARE(table_->Cell(1, 2), QString());
    // A long text is shown whole: its column is as wide as it.
    QVERIFY(table_->columnWidth(1) >= table_->fontMetrics().horizontalAdvance("not a run link"));
    // Read only: typing over a cell changes nothing.
    table_->setCurrentCell(0, 1);
    QTest::keyClicks(table_, "99");
    QTest::keyClick(table_, Qt::Key_F2);
    QTest::keyClick(table_->viewport(), Qt::Key_Return);
    QCOMPARE(table_->Cell(0, 1), QString("123"));
    QCOMPARE(table_->findChildren<QLineEdit*>().size(), 0);
}

void TTableTest::newRowsKeepTheCurrentCell() {
    table_->setCurrentCell(2, 1);
    const QTableWidgetItem* kept = table_->item(0, 0);
    table_->SetRows(kHeadings, {{"1", "123", "0.5"}, {"2", "not a run link"}, {"3", "7", "0.25"}, {"4", "8", ""}});
    QCOMPARE(table_->rowCount(), 4);
    QCOMPARE(table_->currentRow(), 2);
    QCOMPARE(table_->currentColumn(), 1);
    QCOMPARE(table_->item(0, 0), kept);
    QCOMPARE(table_->Cell(2, 2), QString("0.25"));
    table_->SetRows(kHeadings, {{"1"}});
    QCOMPARE(table_->rowCount(), 1);
    QCOMPARE(table_->Cell(0, 1), QString());
}

void TTableTest::keysMoveWithinAndTabLeaves() {
    QVERIFY(table_->hasFocus());
    table_->setCurrentCell(0, 0);
    QTest::keyClick(table_, Qt::Key_Down);
    QTest::keyClick(table_, Qt::Key_Right);
    QCOMPARE(table_->currentRow(), 1);
    QCOMPARE(table_->currentColumn(), 1);
    QTest::keyClick(table_, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(table_->currentRow(), 2);
    QCOMPARE(table_->currentColumn(), 2);
    QTest::keyClick(table_, Qt::Key_Tab);
    QVERIFY(next_->hasFocus());
}

void TTableTest::screenReadersReadATable() {
    table_->setAccessibleName("Links");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table_);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::Table);
    QCOMPARE(face->text(QAccessible::Name), QString("Links"));
    QAccessibleTableInterface* cells = face->tableInterface();
    QVERIFY(cells != nullptr);
    QCOMPARE(cells->rowCount(), 3);
    QCOMPARE(cells->columnCount(), 3);
    QAccessibleInterface* cell = cells->cellAt(1, 1);
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), QString("not a run link"));
    QCOMPARE(cells->columnDescription(2), QString("Fst"));
}

KIRVO_WINDOW_TEST_MAIN(TTableTest)
#include "TTableTest.moc"
