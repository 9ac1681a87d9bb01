/*
 * Puts one picture at a time into the theory window: a drawing of a run's figures, or the sentence
 * kNoRun. Both ways end in PictureShown, which carries the description of what is now on view. The
 * buttons work on Image1 as it stands, so the window keeps no figures of its own.
 */
#include "Unit3.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

#include "FormBuilder.h"
#include "PictureDialog.h"
#include "TheoryDrawing.h"

namespace kirvo {

TForm3::TForm3() : TForm(platform::FormLayoutOf(drawing::TheoryWindowLayout())) {
    const FormBuilder build(*this, drawing::TheoryWindowLayout());
    Image1 = build.Image("Image1");
    Button1 = build.Button("Button1");
    Button2 = build.Button("Button2");
    Button3 = build.Button("Button3");
    Button1->SetOnClick([this] { Button1Click(); });
    Button2->SetOnClick([this] { Button2Click(); });
    Button3->SetOnClick([this] { Button3Click(); });
    build.ApplyTabOrder();
    CloseOnEscape();
    for (platform::TButton* button : {Button1, Button2, Button3}) button->setAccessibleName(button->text());
    Image1->setAccessibleName(windowTitle());
    // Comes after Image1 is set. Nothing outside can be connected yet, so the PictureShown sent
    // here goes unheard.
    ShowNoRun();
}

void TForm3::ShowFigures(const TheoryFigures& figures, const std::string& separator) {
    // Captures copies, so the drawing does not depend on the caller's figures and separator.
    Show([figures, separator](const drawing::TextMeasure& measure) {
        return drawing::TheoryDrawing(figures, separator, measure);
    }, QString::fromStdString(drawing::TheoryDescription(figures, separator)));
}

void TForm3::ShowNoRun() {
    Image1->SetSentence(QString::fromUtf8(kNoRun));
    emit PictureShown(Image1->accessibleDescription());
}

void TForm3::Show(platform::TImage::Maker make, const QString& description) {
    Image1->SetPicture(std::move(make), description);
    Image1->PaintNow();
    emit PictureShown(description);
}

void TForm3::Button1Click() { QGuiApplication::clipboard()->setImage(Image1->Image()); }

void TForm3::Button2Click() { PictureDialog::SaveImage(*this, *Image1); }

void TForm3::Button3Click() { close(); }

}  // namespace kirvo
