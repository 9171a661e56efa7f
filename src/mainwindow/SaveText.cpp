#include "mainwindow/SaveText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "shared/Errors.h"
#include "shared/Messages.h"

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
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    ThrowCannotCreate(path);
}

// What is at the target before the save, and what a new file must take over.
struct TExisting {
    bool exists = false;
    bool writable = false;  // by the identity that opening it is checked by
    bool regular = false;   // a device or a FIFO is no file to put text into
    bool otherLinks = false;
#ifdef Q_OS_UNIX
    struct stat status {};
#endif
};

#ifdef Q_OS_UNIX

TExisting Inspect(const QString& target)
{
    TExisting existing;
    const QByteArray name = QFile::encodeName(target);
    existing.exists = ::stat(name.constData(), &existing.status) == 0;
    if (existing.exists) {
        existing.writable = ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
        existing.regular = S_ISREG(existing.status.st_mode);
        existing.otherLinks = existing.status.st_nlink > 1;
    }
    return existing;
}

// Gives the new file, before it takes the old one's place, the old one's
// owner, group and mode. Only root may give a file away; anyone else keeps
// what the system allows (the mode, and a group the user belongs to).
void KeepAttributes(QFileDevice& file, const TExisting& existing)
{
    const int fd = file.handle();
    // The owner first: changing it clears the set-user-ID and set-group-ID bits.
    if (::fchown(fd, existing.status.st_uid, existing.status.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), existing.status.st_gid);
    (void)::fchmod(fd, existing.status.st_mode & 07777);
}

#else

TExisting Inspect(const QString& target)
{
    const QFileInfo info(target);
    TExisting existing;
    existing.exists = info.exists();
    existing.writable = info.isWritable();
    existing.regular = info.isFile();
    return existing;
}

void KeepAttributes(QFileDevice& file, const TExisting& existing)
{
    (void)file;
    (void)existing;
}

#endif

// Claims the disk blocks for size bytes without changing the file, where the
// system can; false only when the disk has no room for them.
bool ReserveRoom(QFileDevice& file, qint64 size)
{
#ifdef Q_OS_LINUX
    if (size > 0 && ::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, size) != 0)
        return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
#else
    (void)file;
    (void)size;
#endif
    return true;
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
void WriteInPlace(const QString& path, const QString& target, const QByteArray& bytes,
                  const TWriteBytes& write)
{
    QFile file(target);
    // Read and write, since opening only to write would empty the file at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(path);
    if (!ReserveRoom(file, bytes.size()))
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
    SaveTextToFile(path, bytes, [](QFileDevice& file, const char* data, qint64 size) {
        return file.write(data, size);
    });
}

void SaveTextToFile(const QString& path, const QByteArray& bytes, const TWriteBytes& write)
{
    const QString target = FollowLinks(path);
    if (QFileInfo(target).isDir())
        ThrowCannotCreate(path);
    const TExisting existing = Inspect(target);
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
    if (existing.exists)
        KeepAttributes(file, existing);

    if (!WritePieces(file, bytes, write)) {
        file.cancelWriting();
        (void)file.commit();  // discards the new file; the old one stays
        ThrowWriteError();
    }
    if (!file.commit())
        ThrowWriteError();
}

}  // namespace vintrel
