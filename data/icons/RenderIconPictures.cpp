// Build step: the window icon's ready pictures. Each is the picture the icon
// made of the SVG and the drawn 32 x 32 PNG gives at one size, so that the
// window program can hand the platform the very same pixels without loading
// the SVG engine. They are written as bare pixels, premultiplied ARGB32 in
// the machine's own order, row after row: reading any image file through Qt
// lists the image plugins, and with a format to guess also loads them.
//
//   render_icon_pictures SVG PNG OUTPUT-DIR SIZE...
//
// Writes OUTPUT-DIR/vintrel-SIZE.argb32 for each SIZE.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdio>

namespace {

int Fail(const QString& why)
{
    std::fprintf(stderr, "render_icon_pictures: %s\n", why.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A build has no display; the pictures do not depend on one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5)
        return Fail(QStringLiteral("usage: render_icon_pictures SVG PNG OUTPUT-DIR SIZE..."));

    const QPixmap drawn(args.at(2));
    if (drawn.isNull())
        return Fail(QStringLiteral("cannot read ") + args.at(2));
    QIcon icon(args.at(1));
    icon.addPixmap(drawn);

    const QDir output(args.at(3));
    for (qsizetype i = 4; i < args.size(); ++i) {
        bool isNumber = false;
        const int size = args.at(i).toInt(&isNumber);
        if (!isNumber || size <= 0)
            return Fail(QStringLiteral("no size: ") + args.at(i));
        const QImage picture =
            icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Without the SVG engine the icon holds only the drawn picture and
        // would give it at every size; that must not pass as a rendering.
        if (picture.size() != QSize(size, size))
            return Fail(
                QStringLiteral("the SVG icon engine gave no %1 x %1 picture of %2 (is Qt's SVG module installed?)")
                    .arg(size)
                    .arg(args.at(1)));

        QFile file(output.filePath(QStringLiteral("vintrel-%1.argb32").arg(size)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Fail(QStringLiteral("cannot write ") + file.fileName());
        const qsizetype rowBytes = qsizetype(size) * 4;
        for (int y = 0; y < size; ++y) {
            if (file.write(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes) != rowBytes)
                return Fail(QStringLiteral("cannot write ") + file.fileName());
        }
        if (!file.flush())
            return Fail(QStringLiteral("cannot write ") + file.fileName());
    }
    return 0;
}
