// Test helpers for what reaches the system's default CUPS queue: its jobs,
// the PDFs its cups-pdf backend writes, and poppler's view of those PDFs.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What a finished tool run gave.
struct ToolRun {
    bool Finished = false;  // started and exited normally within the time allowed
    int ExitCode = -1;      // the tool's exit status
    QByteArray Output;      // standard output
    QByteArray Errors;      // standard error
};

// Runs program with arguments in environment (the C locale added, so that
// messages are not translated) and waits for it to end.
ToolRun RunTool(const QString& program, const QStringList& arguments,
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                int timeoutMilliseconds = 60000);

// The default queue as lpstat -d names it (LPDEST or PRINTER when set, else
// the machine's); empty when there is none or the scheduler cannot be reached.
QString DefaultQueue();

// Ids of the jobs of queue that the scheduler holds, pending or finished.
QSet<int> JobIds(const QString& queue);

// Whether job id of queue has completed.
bool JobCompleted(const QString& queue, int id);

// The job-name the scheduler keeps for job id of queue, or "(unknown)" when it
// cannot be read.
QString JobName(const QString& queue, int id);

// Where cups-pdf writes the PDFs of the printing user.
QString PdfDirectory();

// Last modification of every PDF in PdfDirectory(), by file path.
using PdfFiles = QMap<QString, QDateTime>;
PdfFiles ListPdfs();

// The PDFs of now that are not in before or have changed since.
QStringList NewOrChanged(const PdfFiles& before, const PdfFiles& now);

// pdfinfo's page count and page size in points; Pages is 0 when pdf does not open.
struct PdfInfo {
    int Pages = 0;
    QSizeF PageSize;
};
PdfInfo ReadPdfInfo(const QString& pdf);

// One row of pdfimages -list.
struct PdfImage {
    QString Type;  // "image", "smask", ...
    int Width = 0;
    int Height = 0;
    int XPpi = 0;
    int YPpi = 0;
};
QList<PdfImage> ListPdfImages(const QString& pdf);

// The first image embedded in pdf, as stored; null when there is none.
QImage ExtractFirstImage(const QString& pdf);

// Page 1 of pdf rendered by pdftoppm at dpi; null when rendering fails.
QImage RenderFirstPage(const QString& pdf, int dpi);
