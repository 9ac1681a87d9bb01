/*
 * Turns the main window's box texts into a setup link and shows it as a QR code, as text and with
 * a note on its address. ShowSettings does this once per call and keeps the result in link_, so
 * Copy Link gives the link shown even if the boxes have changed since. Before the first call link_
 * is empty.
 */
#include "Unit6.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

#include "FormBuilder.h"
#include "QrCodeDrawing.h"
#include "QrSymbol.h"
#include "RunLink.h"
#include "Unit1.h"
#include "WebAddress.h"

namespace kirvo {

TForm6::TForm6(const TForm1& main) : TForm(platform::FormLayoutOf(drawing::CodeWindowLayout())), main_(main) {
    const FormBuilder build(*this, drawing::CodeWindowLayout());
    Image1 = build.Image("Image1");
    Edit1 = build.Edit("Edit1");
    Label1 = build.Label("Label1");
    Label2 = build.Label("Label2");
    Button1 = build.Button("Button1");
    Button2 = build.Button("Button2");
    Button1->SetOnClick([this] { Button1Click(); });
    Button2->SetOnClick([this] { Button2Click(); });
    for (platform::TButton* button : {Button1, Button2}) button->setAccessibleName(button->text());
    // Selectable and copyable, but the link is the boxes' and changes with them only.
    Edit1->setReadOnly(true);
    Edit1->setAccessibleName(QString::fromUtf8(kLinkName));
    Image1->setAccessibleName(windowTitle());
    build.ApplyTabOrder();
    CloseOnEscape();
}

void TForm6::ShowSettings() {
    const std::string address = WebAddress();
    std::string link = address + SetupFragment(main_.BoxTexts(), main_.DecimalSeparator().toStdString());
    // A link too long for a code is refused before anything shown changes.
    const QrSymbol symbol(link);
    link_ = std::move(link);
    // Holds its own copy of symbol, which otherwise ends with this function.
    Image1->SetPicture([symbol](const drawing::TextMeasure&) {
        return drawing::QrCodeDrawing(symbol.Dark(), symbol.Size(), kCodeSide);
    }, QString::fromUtf8(kCodeDescription) + QString::fromStdString(link_));
    Edit1->setText(QString::fromStdString(link_));
    // Shows a link longer than the box from its beginning.
    Edit1->setCursorPosition(0);
    const auto note = drawing::CodeAddressNote(address, drawing::CodeNoteFor::Desktop);
    // Both captions are set on each call, so no line of an earlier note stays behind.
    Label1->SetCaption(QString::fromStdString(note[0]));
    Label2->SetCaption(QString::fromStdString(note[1]));
}

void TForm6::Button1Click() { QGuiApplication::clipboard()->setText(QString::fromStdString(link_)); }

void TForm6::Button2Click() { close(); }

}  // namespace kirvo
