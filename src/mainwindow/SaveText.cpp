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

// How many names "name~", "name.1~"... a copy of the old text may try.
constexpr int kMaxCopyNames = 100;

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

// Writes bytes[from, to) at offset from through write, every byte counted: a
// full disk can store part of a piece and report no error. False when a
// piece fell short.
bool WriteRange(QFileDevice& file, const QByteArray& bytes, qint64 from, qint64 to, const TWriteBytes& write)
{
    if (!file.seek(from))
        return false;
    for (qint64 done = from; done < to;) {
        const qint64 piece = std::min(kPieceSize, to - done);
        if (write(file, bytes.constData() + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

// Makes to hold what from holds, from the start.
bool CopyContent(QFileDevice& from, QFileDevice& to)
{
    if (!from.seek(0) || !to.seek(0))
        return false;
    QByteArray piece(static_cast<qsizetype>(kPieceSize), Qt::Uninitialized);
    for (;;) {
        const qint64 got = from.read(piece.data(), piece.size());
        if (got <= 0)
            return got == 0 && to.resize(from.size());
        if (to.write(piece.constData(), got) != got)
            return false;
    }
}

// Creates the copy of target's old text as "name~", or where that is taken
// "name.1~" and so on: named after the file, so that the user finds it beside
// it, never over a file that is there, and readable by the user alone. False
// where the folder takes no new file.
bool OpenCopy(const QString& target, QFile& copy)
{
    for (int number = 0; number < kMaxCopyNames; ++number) {
        copy.setFileName(number == 0 ? target + QLatin1Char('~')
                                     : QStringLiteral("%1.%2~").arg(target).arg(number));
        if (copy.open(QIODevice::ReadWrite | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return true;
        if (!copy.exists())
            return false;
    }
    return false;
}

bool MakeDurable(QFileDevice& file)
{
    return file.flush() && platform::FlushToDisk(file.handle());
}

// Writes the text over the existing file itself, for where a new file cannot
// take its place: other hard links would keep the old text, and a folder the
// user cannot write takes no new file.
//
// Where the folder takes a new file, a copy of the old text stands beside the
// file until the new text is on the disk, so that a crash meanwhile leaves
// the old text whole under the copy's name; a failed write puts it back from
// there. Where it does not, a full disk still leaves the old file as it was:
// the part of the text beyond the old end is written first, so that the room
// is claimed before any old byte is touched, on every file system. A write
// that fails after that leaves what was written up to there.
void WriteInPlace(const QString& path, const QString& target, const QByteArray& bytes, const TWriteBytes& write)
{
    QFile file(target);
    // Read and write, since opening only to write would empty the file at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(path);
    const qint64 oldSize = file.size();
    const qint64 newSize = bytes.size();

    QFile copy;
    const bool copied = OpenCopy(target, copy);
    if (copied && !(CopyContent(file, copy) && MakeDurable(copy))) {
        copy.remove();
        ThrowWriteError();
    }

    // After a failure the old text goes back from the copy; a copy that
    // cannot be put back is the user's old text, and stays.
    const auto failed = [&](bool oldTextStands) {
        if (copied && (oldTextStands || (CopyContent(copy, file) && MakeDurable(file))))
            copy.remove();
        return EWriteError(std::string(msg::kStreamWriteError));
    };
    if (newSize > oldSize && !WriteRange(file, bytes, oldSize, newSize, write))
        throw failed(file.resize(oldSize));
    if (!WriteRange(file, bytes, 0, std::min(oldSize, newSize), write) || !file.resize(newSize) ||
        !MakeDurable(file)) {
        if (!copied)
            (void)file.resize(std::min(file.pos(), newSize));
        throw failed(false);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        ThrowWriteError();
    if (copied)
        copy.remove();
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

    if (!WriteRange(file, bytes, 0, bytes.size(), write)) {
        file.cancelWriting();
        (void)file.commit();  // discards the new file; the old one stays
        ThrowWriteError();
    }
    if (!file.commit())
        ThrowWriteError();
}

}  // namespace vintrel
