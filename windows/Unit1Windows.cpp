// The main window's lesson windows: its run beside drift theory, the
// replicate experiment of its boxes' texts, the class experiment and the
// code of its boxes' setup.
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

namespace kirvo {

TForm1::~TForm1() {
    // The replicate and class windows stop their threads before the main window's boxes go.
    class_.reset();
    repeat_.reset();
    code_.reset();
    theory_.reset();
}

TForm3& TForm1::TheoryWindow() {
    if (theory_ == nullptr) theory_ = std::make_unique<TForm3>();
    // A hidden window is not kept up to date while the runs go.
    ShowTheory();
    return *theory_;
}

TForm4& TForm1::RepeatWindow() {
    if (repeat_ == nullptr) repeat_ = std::make_unique<TForm4>(*this);
    return *repeat_;
}

TForm5& TForm1::ClassWindow() {
    if (class_ == nullptr) class_ = std::make_unique<TForm5>(*this);
    return *class_;
}

TForm6& TForm1::CodeWindow() {
    if (code_ == nullptr) code_ = std::make_unique<TForm6>(*this);
    return *code_;
}

void TForm1::ShowTheoryWindow() { TheoryWindow().ShowAndActivate(); }

void TForm1::ShowRepeatWindow() { RepeatWindow().ShowAndActivate(); }

void TForm1::ShowClassWindow() { ClassWindow().ShowAndActivate(); }

void TForm1::ShowCodeWindow() {
    TForm6& code = CodeWindow();
    code.ShowSettings();
    code.ShowAndActivate();
}

void TForm1::ShowTheory() {
    if (theory_ == nullptr) return;
    if (!track_ || !shownRun_) {
        theory_->ShowNoRun();
    } else {
        theory_->ShowFigures(track_->Figures(), shownRun_->DecimalSeparator);
    }
    // From the picture's end: however long the chain and the painting took, the run gets its time.
    theoryShown_.start();
}

bool TForm1::TheoryOpen() const { return theory_ != nullptr && theory_->isVisible(); }

void TForm1::FollowRunInTheory() {
    if (!TheoryOpen()) return;
    if (theoryShown_.isValid() && theoryShown_.elapsed() < kTheoryInterval) return;
    ShowTheory();
}

}  // namespace kirvo
