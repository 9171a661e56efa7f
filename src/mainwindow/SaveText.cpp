#include "mainwindow/SaveText.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {

namespace {

// Pieces small enough that a short count shows up near where the disk filled.
constexpr qint64 kPieceSize = qint64{1} << 20;

[[noreturn]] void ThrowCannotCreate(const QString& path)
{
    throw EFCreateError(msg::Format(msg::kCannotCreateFile, path.toStdString()));
}

}  // namespace

void SaveTextToFile(const QString& path, const QByteArray& bytes)
{
    SaveTextToFile(path, bytes, [](QFileDevice& file, const char* data, qint64 size) {
        return file.write(data, size);
    });
}

void SaveTextToFile(const QString& path, const QByteArray& bytes, const TWriteBytes& write)
{
    // The save goes to a new file that is then renamed over the old one, and a
    // rename would replace a read-only file too.
    const QFileInfo target(path);
    if (target.isDir() || (target.exists() && !target.isWritable()))
        ThrowCannotCreate(path);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(path);

    // A full disk can store part of a piece and report no error; the file
    // would then be committed short. Every byte is counted instead.
    const qint64 total = bytes.size();
    for (qint64 done = 0; done < total;) {
        const qint64 piece = std::min(kPieceSize, total - done);
        if (write(file, bytes.constData() + done, piece) != piece) {
            file.cancelWriting();
            (void)file.commit();  // discards the new file; the old one stays
            throw EWriteError(std::string(msg::kStreamWriteError));
        }
        done += piece;
    }
    if (!file.commit())
        throw EWriteError(std::string(msg::kStreamWriteError));
}

}  // namespace vintrel
