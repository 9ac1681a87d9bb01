// Writes the program's icon as PNG files for the desktop's icon theme, from
// the same picture the windows carry, so there is one source of the icon.
// Usage: kirvo_export_icons OUTPUT_FOLDER SIDE...   writes OUTPUT_FOLDER/<side>.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

#include "TApplication.h"

namespace {

constexpr int kSourceSide = 32;  // the side of the picture the windows carry

// The picture at side: whole multiples keep its pixels sharp; other sides are
// reduced smoothly from the next whole multiple above them.
QImage Scaled(const QImage& source, int side) {
    const int factor = (side + kSourceSide - 1) / kSourceSide;
    const QImage sharp = source.scaled(kSourceSide * factor, kSourceSide * factor, Qt::IgnoreAspectRatio,
                                       Qt::FastTransformation);
    return sharp.width() == side ? sharp
                                 : sharp.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: kirvo_export_icons OUTPUT_FOLDER SIDE...\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) return 1;
    const QImage source = kirvo::platform::TApplication::ProgramIcon().pixmap(kSourceSide, kSourceSide).toImage();
    for (int i = 2; i < argc; ++i) {
        const int side = QString::fromLatin1(argv[i]).toInt();
        if (side < 1) {
            std::fprintf(stderr, "kirvo_export_icons: '%s' is not a side in pixels\n", argv[i]);
            return 2;
        }
        const QString file = folder.filePath(QString::number(side) + QStringLiteral(".png"));
        if (!Scaled(source, side).convertToFormat(QImage::Format_ARGB32).save(file)) {
            std::fprintf(stderr, "kirvo_export_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
