/*
 * Replays the runs named by a list of links and pools them, keeping table, picture and progress in
 * step. Button2Click reads the text of Memo1 into pool_ and starts worker_ if there is a run to
 * replay. Batches come back through TakeResults: a prepared pool replaces pool_, and runs are
 * added to it. The batch marked as ended goes on to EndReplay, which sends ReplayEnded.
 * ShowResults and ShowProgress read pool_ without a check, so it must be filled before they are
 * called.
 */
#include "Unit5.h"

#include <QCloseEvent>
#include <QShortcut>

#include <algorithm>
#include <thread>
#include <utility>

#include "FormBuilder.h"
#include "LinkFileDialog.h"
#include "PoolCsv.h"
#include "PoolDrawing.h"
#include "PoolReport.h"
#include "Unit1.h"
#include "WholeNumber.h"

namespace kirvo {
namespace {

// As many threads as kirvo --pool replays on: every core.
unsigned ThreadCount() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

QStringList Texts(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) list << Text(text);
    return list;
}

}  // namespace

TForm5::TForm5(const TForm1& main) : ExperimentForm(platform::FormLayoutOf(drawing::ClassWindowLayout())), main_(main) {
    TakeControls();
    CloseOnEscape();
    Image1->SetSentence(QString::fromUtf8(kNoReplay));
    Progress1->SetProgress(0, 1, QString::fromUtf8(kNoReplay));
    // Headings without rows, so the table's columns can be seen before the first replay.
    Table1->SetRows(Texts(drawing::PoolTableHeadings()), {});
    EnableButtons();
}

void TForm5::TakeControls() {
    const FormBuilder build(*this, drawing::ClassWindowLayout());
    Label1 = build.Label("Label1");
    Memo1 = build.Memo("Memo1");
    Button1 = build.Button("Button1");
    Button2 = build.Button("Button2");
    Button3 = build.Button("Button3");
    Progress1 = build.Progress("Progress1");
    Label2 = build.Label("Label2");
    Table1 = build.Table("Table1");
    Image1 = build.Image("Image1");
    Button4 = build.Button("Button4");
    Button5 = build.Button("Button5");
    Button6 = build.Button("Button6");
    Button7 = build.Button("Button7");
    const std::pair<platform::TButton*, void (TForm5::*)()> commands[] = {
        {Button1, &TForm5::Button1Click}, {Button2, &TForm5::Button2Click}, {Button3, &TForm5::Button3Click},
        {Button4, &TForm5::Button4Click}, {Button5, &TForm5::Button5Click}, {Button6, &TForm5::Button6Click},
        {Button7, &TForm5::Button7Click}};
    for (const auto& [button, command] : commands) {
        // Captures command by value, because the commands array does not outlive this function.
        button->SetOnClick([this, command] { (this->*command)(); });
        button->setAccessibleName(button->text());
    }
    // Enter in the box starts a new line, as in any text of many lines; the
    // window's default command needs a modifier there, and takes it everywhere.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Qt tells the main Return key from the keypad's Enter, so each has its own shortcut. The
        // window is its parent and deletes it.
        auto* replay = new QShortcut(keys, this);
        replay->setContext(Qt::WindowShortcut);
        // Goes through the button's click, which does nothing while Button2 is disabled, so the
        // keys cannot start a second replay.
        connect(replay, &QShortcut::activated, Button2, &QAbstractButton::click);
    }
    Memo1->setAccessibleName(Label1->Caption());
    Table1->setAccessibleName(QString::fromUtf8(kTableName));
    Image1->setAccessibleName(windowTitle());
    build.ApplyTabOrder();
}

void TForm5::Button1Click() {
    if (Running()) return;
    const QString path = LinkFileDialog::Ask(*this);
    // Without a path the box keeps its text and the focus stays where it was.
    if (path.isEmpty()) return;
    Memo1->LoadFile(path);
    Memo1->setFocus(Qt::OtherFocusReason);
}

void TForm5::Button2Click() {
    if (Running()) return;
    // Replaces the last pool together with its runs, so each replay counts from zero. The check
    // above makes sure that no worker is still delivering runs for the old one.
    pool_.emplace(Memo1->toPlainText().toStdString(), main_.DecimalSeparator().toStdString());
    // With three lines that name no run, ReplayCount() is 0 and the worker is not started. No
    // ended batch will come then, which is why this method sends ReplayEnded itself.
    if (pool_->ReplayCount() > 0) worker_.Replay(*pool_, ThreadCount());
    EnableButtons();
    ShowResults();
    ShowProgress();
    // Lines that name no run are all there is: the table says why, at once.
    if (!Running()) emit ReplayEnded();
}

void TForm5::Button3Click() { worker_.Stop(); }

void TForm5::Button4Click() { CopyPicture(); }

void TForm5::Button5Click() { SavePicture(); }

void TForm5::Button6Click() {
    if (pool_) CopyText(PoolCsv(*pool_));
}

void TForm5::Button7Click() { close(); }

void TForm5::closeEvent(QCloseEvent* event) {
    if (Running()) worker_.Finish();
    TForm::closeEvent(event);
}

void TForm5::TakeResults(PoolBatch batch, bool ended) {
    const bool prepared = batch.Prepared.has_value();
    // The same links, no run added yet, and theory's expectations beside them.
    if (prepared) pool_ = std::move(batch.Prepared);
    // Follows the exchange of pools above: runs added to the old pool would be lost with it.
    for (const ClassRun& run : batch.Runs) pool_->Add(run);
    if (ended) {
        EndReplay();
        return;
    }
    // An empty batch changes nothing in the pool, so neither the table nor the picture is built
    // again.
    if (batch.Runs.empty() && !prepared) return;
    // A prepared pool is shown without waiting for PictureDue, as it brings expectations that the
    // last picture lacked.
    if (prepared || PictureDue()) ShowResults();
    ShowProgress();
}

void TForm5::EndReplay() {
    EnableButtons();
    ShowResults();
    ShowProgress();
    emit ReplayEnded();
}

void TForm5::ShowProgress() {
    const QString text = Text(drawing::PoolProgressText(pool_->Done(), pool_->ReplayCount(), ElapsedSeconds()));
    Label2->SetCaption(text);
    Progress1->SetProgress(static_cast<int>(pool_->Done()), static_cast<int>(pool_->ReplayCount()), text);
}

void TForm5::ShowResults() {
    Redraw([this] {
        // The rows are built anew from the whole pool each time, so table and picture show the
        // same runs.
        QList<QStringList> rows;
        for (const std::vector<std::string>& row : drawing::PoolTableRows(*pool_)) rows << Texts(row);
        Table1->SetRows(Texts(drawing::PoolTableHeadings()), rows);
        const bool running = Running();
        // The pool changes only on this thread, between two takes: the picture
        // painted now is the one described.
        Image1->SetPicture(
            [this, running](const drawing::TextMeasure& measure) {
                // running keeps its value from when the picture was set, but pool_ is read each
                // time this is called.
                return drawing::PoolDrawing(*pool_, measure, running);
            },
            Text(drawing::PoolDescription(*pool_, running)));
    });
}

void TForm5::EnableButtons() {
    EnableRunAndStop(*Button2, *Button3, Running());
    Button1->setEnabled(!Running());
    // Does not depend on Running(): during a replay the CSV can be copied too, with the runs added
    // so far.
    Button6->setEnabled(pool_.has_value());
}

// Without a run to replay the worker was not started for this pool, so its seconds would say
// nothing about it.
double TForm5::ElapsedSeconds() const { return pool_->ReplayCount() > 0 ? worker_.Seconds() : 0.0; }

}  // namespace kirvo
