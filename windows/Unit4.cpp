/*
 * Runs a replicate experiment in the background and shows it as it grows. Button1Click fixes
 * texts, seed and count in begun_, clears the last results and hands the experiment to worker_.
 * Its batches come back through TakeResults, which adds them to tally_, histogram_ and csvLines_
 * and refreshes picture and progress. The batch that carries the tally and histogram must come
 * before the first results or with them. The copied link and command are made from begun_, so they
 * match the experiment shown even if the main window's boxes have changed since.
 */
#include "Unit4.h"

#include <QCloseEvent>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "FormBuilder.h"
#include "WholeNumber.h"
#include "RandomSource.h"
#include "ReplicateCsv.h"
#include "ReplicateDrawing.h"
#include "RunCommand.h"
#include "RunLink.h"
#include "Unit1.h"
#include "WebAddress.h"

namespace kirvo {
namespace {

// As many threads as kirvo runs replicates on: every core.
unsigned ThreadCount() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads); }

// The count text as kirvo reads --replicates: its messages for a bad one.
std::uint32_t ReplicateCount(const QString& text) {
    return ReadCount("--replicates", text.toStdString(), kMaxReplicates);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm4::TForm4(const TForm1& main) : ExperimentForm(platform::FormLayoutOf(drawing::RepeatWindowLayout())), main_(main) {
    // Must come first: Image1, Progress1 and the buttons are null until it has run.
    TakeControls();
    CloseOnEscape();
    Image1->SetSentence(QString::fromUtf8(kNoExperiment));
    // 0 of 1 leaves the bar empty with a total above zero, as no count is known yet.
    Progress1->SetProgress(0, 1, QString::fromUtf8(kNoExperiment));
    EnableButtons();
}

void TForm4::TakeControls() {
    const FormBuilder build(*this, drawing::RepeatWindowLayout());
    Label1 = build.Label("Label1");
    Edit1 = build.Edit("Edit1");
    Button1 = build.Button("Button1");
    Button2 = build.Button("Button2");
    Progress1 = build.Progress("Progress1");
    Label2 = build.Label("Label2");
    Image1 = build.Image("Image1");
    Button3 = build.Button("Button3");
    Button4 = build.Button("Button4");
    Button5 = build.Button("Button5");
    Button6 = build.Button("Button6");
    Button7 = build.Button("Button7");
    Button8 = build.Button("Button8");
    const std::pair<platform::TButton*, void (TForm4::*)()> commands[] = {
        {Button1, &TForm4::Button1Click}, {Button2, &TForm4::Button2Click}, {Button3, &TForm4::Button3Click},
        {Button4, &TForm4::Button4Click}, {Button5, &TForm4::Button5Click}, {Button6, &TForm4::Button6Click},
        {Button7, &TForm4::Button7Click}, {Button8, &TForm4::Button8Click}};
    for (const auto& [button, command] : commands) {
        // Captures command by value, because the commands array is gone when this function
        // returns.
        button->SetOnClick([this, command] { (this->*command)(); });
        button->setAccessibleName(button->text());
    }
    // Enter in the box runs, as the window's default command.
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QAbstractButton::click);
    Edit1->setAccessibleName(Label1->Caption());
    Image1->setAccessibleName(windowTitle());
    build.ApplyTabOrder();
}

void TForm4::Button1Click() {
    // Button1 is disabled during an experiment, but a direct call gets here too. Without this
    // check begun_ and the results would be replaced while the worker still delivers to them.
    if (Running()) return;
    const std::uint32_t count = ReplicateCount(Edit1->text());
    BegunExperiment begun{main_.BoxTexts(), main_.DecimalSeparator().toStdString(),
                          fixedSeed_.value_or(RandomSource::ClockSeed()), count};
    auto experiment = std::make_shared<const ReplicateExperiment>(begun.Texts, begun.DecimalSeparator, begun.BaseSeed,
                                                                  count, ThreadCount());
    // The texts' error, as the main window's Run gives it, before the last experiment's results go.
    const RunParameters parameters = experiment->CheckedParameters();
    // The experiment has taken its texts from begun by now, so begun can be moved. begun_ has to
    // be filled before ShowProgress below, which reads its Count.
    begun_ = std::move(begun);
    tally_.reset();
    histogram_.reset();
    csvLines_.clear();
    // Starts before the three calls below, as they ask Running(): Stop becomes available, and with
    // tally_ empty the picture shows kPreparing.
    worker_.Run(std::move(experiment), parameters);
    EnableButtons();
    ShowPicture();
    ShowProgress();
}

void TForm4::Button2Click() { worker_.Stop(); }

void TForm4::Button3Click() { CopyPicture(); }

void TForm4::Button4Click() { SavePicture(); }

void TForm4::Button5Click() {
    if (begun_) CopyText(Csv());
}

void TForm4::Button6Click() {
    if (!begun_) return;
    const std::string link =
        WebAddress().append(LinkFragment(begun_->Texts, begun_->BaseSeed, begun_->DecimalSeparator, begun_->Count));
    CopyText(link);
}

void TForm4::Button7Click() {
    if (!begun_) return;
    CopyText(RunCommand(begun_->Texts, begun_->BaseSeed, begun_->DecimalSeparator, begun_->Count));
}

// close() leads to closeEvent, which finishes a running experiment, so no separate stop is needed
// here.
void TForm4::Button8Click() { close(); }

// Once an experiment has begun but no replicate is done, this is the header alone.
std::string TForm4::Csv() const { return begun_ ? ReplicateCsvHeader() + csvLines_ : std::string(); }

void TForm4::closeEvent(QCloseEvent* event) {
    if (Running()) worker_.Finish();
    TForm::closeEvent(event);
}

void TForm4::TakeResults(ReplicateBatch batch, bool ended) {
    const bool prepared = batch.Tally.has_value();
    if (prepared) {
        tally_ = std::move(batch.Tally);
        histogram_ = std::move(batch.Histogram);
    }
    // Adding needs tally_ and histogram_, which come from this batch, taken just above, or from an
    // earlier one.
    for (const ReplicateResult& result : batch.Results) {
        tally_->Add(result);
        histogram_->Add(result);
        csvLines_ += ReplicateCsvLine(result);
    }
    // The last batch can bring results too, so this test follows the loop that adds them.
    if (ended) {
        EndExperiment();
        return;
    }
    if (batch.Results.empty() && !prepared) return;
    // The theory's arrival ends the picture that waits for it at once.
    if (prepared || PictureDue()) ShowPicture();
    // The progress follows each batch that brings something, while the picture may wait until
    // PictureDue.
    ShowProgress();
}

// Draws without asking PictureDue, so the final picture includes results that earlier pictures
// left out. The signal goes last, when the window already shows the end state.
void TForm4::EndExperiment() {
    EnableButtons();
    ShowPicture();
    ShowProgress();
    emit ExperimentEnded();
}

void TForm4::ShowProgress() {
    // No tally counts as 0 done: with 1000 replicates asked for, the bar stands at 0 of 1000 until
    // the theory is there, and at 250 of 1000 after 250 results.
    const auto done = static_cast<std::uint32_t>(tally_ ? tally_->Replicates() : 0);
    const QString text = Text(drawing::ReplicateProgressText(done, begun_->Count, worker_.Seconds()));
    Label2->SetCaption(text);
    Progress1->SetProgress(static_cast<int>(done), static_cast<int>(begun_->Count), text);
}

void TForm4::ShowPicture() {
    Redraw([this] {
        if (!tally_) {
            // An experiment that failed before its theory was there has nothing to show.
            Image1->SetSentence(QString::fromUtf8(Running() ? kPreparing : kNoExperiment));
            return;
        }
        const std::uint32_t requested = begun_->Count;
        const bool running = Running();
        // The tally and the histogram change only on this thread, between two
        // takes: the picture painted now is the one described.
        Image1->SetPicture(
            [this, requested, running](const drawing::TextMeasure& measure) {
                // Reads tally_ and histogram_ when it is called, not when it is made. After
                // Button1Click empties them, its ShowPicture call puts a sentence in this
                // picture's place.
                return drawing::ReplicateDrawing(*tally_, *histogram_, requested, measure, running);
            },
            Text(drawing::ReplicateDescription(*tally_, *histogram_, requested, running)));
    });
}

void TForm4::EnableButtons() {
    EnableRunAndStop(*Button1, *Button2, Running());
    for (platform::TButton* copy : {Button5, Button6, Button7}) copy->setEnabled(begun_.has_value());
}

}  // namespace kirvo
