#include "mainwindow/SaveText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "app/NativePath.h"
#include "shared/Errors.h"
#include "shared/Messages.h"
#include "shared/Platform.h"

namespace vintrel {

namespace {

// Pieces small enough that a short count shows up near where the disk filled.
constexpr qint64 kPieceSize = qint64{1} << 20;

// As many links as the system itself follows before it gives up on a loop.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void ThrowCannotCreate(const QString& path)
{
    throw EFCreateError(msg::Format(msg::kCannotCreateFile, path.toStdString()));
}

[[noreturn]] void ThrowWriteError()
{
    throw EWriteError(std::string(msg::kStreamWriteError));
}

// The file that path names once its symbolic links are followed: the save
// replaces that file and leaves the links as they are. The end of the chain
// may be missing; the save creates it then.
QString FollowLinks(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        const QFileInfo info(current);
        // Not isSymLink: that counts a Windows shortcut too, which is a file
        // of its own that the system never follows.
        if (!info.isSymbolicLink())
            return current;
        current = info.symLinkTarget();
    }
    ThrowCannotCreate(path);
}

// Writes bytes through write, every byte counted: a full disk can store part
// of a piece and report no error. False when a piece fell short.
bool WritePieces(QFileDevice& file, const QByteArray& bytes, const TWriteBytes& write)
{
    const qint64 total = bytes.size();
    for (qint64 done = 0; done < total;) {
        const qint64 piece = std::min(kPieceSize, total - done);
        if (write(file, bytes.constData() + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

// Writes the text over the existing file itself, for where a new file cannot
// take its place: other hard links would keep the old text, and a folder the
// user cannot write takes no new file. This cannot be undone halfway: room
// for the whole text is claimed first, so that a full disk leaves the old file
// as it was; a write that fails later leaves what was written up to there.
void WriteInPlace(const QString& path, const QString& target, const QByteArray& bytes, const TWriteBytes& write)
{
    QFile file(target);
    // Read and write, since opening only to write would empty the file at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(path);
    if (!platform::ReserveRoom(file.handle(), bytes.size()))
        ThrowWriteError();
    if (!WritePieces(file, bytes, write)) {
        (void)file.resize(file.pos());
        ThrowWriteError();
    }
    if (!file.resize(bytes.size()))
        ThrowWriteError();
    file.close();
    if (file.error() != QFileDevice::NoError)
        ThrowWriteError();
}

}  // namespace

void SaveTextToFile(const QString& path, const QByteArray& bytes)
{
    SaveTextToFile(path, bytes,
                   [](QFileDevice& file, const char* data, qint64 size) { return file.write(data, size); });
}

void SaveTextToFile(const QString& path, const QByteArray& bytes, const TWriteBytes& write)
{
    const QString target = FollowLinks(path);
    if (QFileInfo(target).isDir())
        ThrowCannotCreate(path);
    const platform::TFileFacts existing = platform::InspectFile(ToNativePath(target));
    // A rename would replace a read-only file too.
    if (existing.exists && (!existing.regular || !existing.writable))
        ThrowCannotCreate(path);
    if (existing.otherLinks) {
        WriteInPlace(path, target, bytes, write);
        return;
    }

    // The text goes to a new file that then takes the old one's place, so a
    // failed write leaves the old file as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        // Where no new file can be made, the existing one is the only way.
        if (!existing.exists)
            ThrowCannotCreate(path);
        WriteInPlace(path, target, bytes, write);
        return;
    }
    // Before it takes the old file's place, so that it never stands there
    // with less than the old one had.
    if (existing.exists)
        platform::TakeOverAttributes(file.handle(), existing);

    if (!WritePieces(file, bytes, write)) {
        file.cancelWriting();
        (void)file.commit();  // discards the new file; the old one stays
        ThrowWriteError();
    }
    if (!file.commit())
        ThrowWriteError();
}

}  // namespace vintrel
