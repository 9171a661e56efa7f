#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestCases.h"
#include "mainwindow/SaveText.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::string CannotCreate(const QString& path)
{
    return "ファイル " + path.toStdString() + " を作成できません";
}

// A large text, so that the save takes several pieces.
QByteArray LargeText()
{
    QByteArray line = QByteArrayLiteral("<b>Dim</b>&nbsp;あいう&amp;\r\n");
    QByteArray text;
    while (text.size() < (3 << 20) + 17)
        text += line;
    return text;
}

struct stat StatusOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// Permission bits do not bind root. A test that needs them to makes this
// thread act on files as an ordinary user for its lifetime (the file-system
// identity is the thread's own), and hands that user the folder first.
class ActingAsUser {
public:
    static constexpr uid_t kUser = 65534;

    explicit ActingAsUser(const QString& folder)
    {
        if (geteuid() != 0)
            return;
        active_ = ::chown(QFile::encodeName(folder).constData(), kUser, kUser) == 0;
        if (active_) {
            ::setfsgid(kUser);
            ::setfsuid(kUser);
        }
    }
    ~ActingAsUser()
    {
        if (active_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    ActingAsUser(const ActingAsUser&) = delete;
    ActingAsUser& operator=(const ActingAsUser&) = delete;

    bool Binds() const { return geteuid() != 0 || active_; }

private:
    bool active_ = false;
};

class SaveText : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }

    QStringList Entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(SaveText, WritesTheBytesExactlyAsGiven)
{
    const QByteArray texts[] = {
        QByteArrayLiteral("<font color=\"#008000\">'あ</font><br>\r\n"),
        QByteArray("a\0b\r\n\xEF\xBB\xBF\r", 9),  // a NUL and a mark in the middle stay
        LargeText(),
    };
    for (const QByteArray& text : texts) {
        const QString path = PathOf(QStringLiteral("out.htm"));
        SaveTextToFile(path, text);
        EXPECT_EQ(ReadAll(path), text);
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("out.htm")});
}

TEST_F(SaveText, EmptyTextGivesAnEmptyFile)
{
    const QString path = PathOf(QStringLiteral("empty.htm"));
    SaveTextToFile(path, QByteArray());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 0);
}

TEST_F(SaveText, ReplacesAnExistingFile)
{
    const QString path = PathOf(QStringLiteral("old.htm"));
    WriteFile(path, QByteArray(5000, 'x'));
    SaveTextToFile(path, QByteArrayLiteral("new\r\n"));
    EXPECT_EQ(ReadAll(path), QByteArrayLiteral("new\r\n"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("old.htm")});
}

TEST_F(SaveText, CannotCreateWhereThePathIsAFolderOrItsFolderIsMissing)
{
    const QString folder = PathOf(QStringLiteral("folder.htm"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = PathOf(QStringLiteral("nowhere/out.htm"));
    for (const QString& path : {folder, missing}) {
        try {
            SaveTextToFile(path, QByteArrayLiteral("x"));
            ADD_FAILURE() << "saved to " << path.toStdString();
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.what(), CannotCreate(path));
        }
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("folder.htm")});
}

// Whoever saves: a file without any write permission is read-only for root
// too, though the system would let root write it.
TEST_F(SaveText, CannotCreateOverAReadOnlyFile)
{
    for (const bool asUser : {false, true}) {
        SCOPED_TRACE(asUser ? "as a user" : "as whoever runs the test");
        std::optional<ActingAsUser> user;
        if (asUser) {
            user.emplace(dir.path());
            ASSERT_TRUE(user->Binds());
        }
        const QString path = PathOf(QStringLiteral("locked.htm"));
        WriteFile(path, QByteArrayLiteral("keep"));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther | QFileDevice::ReadUser));
        try {
            SaveTextToFile(path, QByteArrayLiteral("new"));
            ADD_FAILURE() << "replaced a read-only file";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.what(), CannotCreate(path));
        }
        EXPECT_EQ(ReadAll(path), QByteArrayLiteral("keep"));
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("locked.htm")});
        QFile::remove(path);
    }
}

// No new file can be made there, so a writable file is written in place; a
// new name cannot be saved at all.
TEST_F(SaveText, InAFolderWithoutWritePermissionOnlyAWritableFileIsWrittenInPlace)
{
    const ActingAsUser user(dir.path());
    ASSERT_TRUE(user.Binds());
    const QString folder = PathOf(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString existing = folder + QStringLiteral("/old.htm");
    WriteFile(existing, QByteArray(5000, 'x'));
    const ino_t inode = StatusOf(existing).st_ino;
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const QString fresh = folder + QStringLiteral("/new.htm");
    try {
        SaveTextToFile(fresh, QByteArrayLiteral("new"));
        ADD_FAILURE() << "saved to " << fresh.toStdString();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.what(), CannotCreate(fresh));
    }
    SaveTextToFile(existing, QByteArrayLiteral("new\r\n"));
    EXPECT_EQ(ReadAll(existing), QByteArrayLiteral("new\r\n"));
    EXPECT_EQ(StatusOf(existing).st_ino, inode);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.htm")});
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The new file takes the old one's mode, and as root also its owner and group
// (a user cannot give a file away, and owns what he saves).
TEST_F(SaveText, KeepsTheReplacedFilesModeOwnerAndGroup)
{
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 1234 : geteuid();
    const gid_t group = root ? 5678 : getegid();
    for (const mode_t mode : {0444, 0600, 0640, 0755, 0604}) {
        const QString path = PathOf(QStringLiteral("page%1.htm").arg(mode, 0, 8));
        WriteFile(path, QByteArrayLiteral("old"));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode | S_IWUSR), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        if ((mode & 0222) == 0)
            continue;  // read-only: refused, above
        SaveTextToFile(path, QByteArrayLiteral("new"));
        EXPECT_EQ(ReadAll(path), QByteArrayLiteral("new"));
        const struct stat status = StatusOf(path);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(status.st_uid, owner) << std::oct << mode;
        EXPECT_EQ(status.st_gid, group) << std::oct << mode;
    }
}

void MakeLink(const QString& target, const QString& link, bool hard)
{
    const QByteArray from = QFile::encodeName(target);
    const QByteArray to = QFile::encodeName(link);
    ASSERT_EQ(hard ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()), 0)
        << link.toStdString();
}

// Every name of a file with several hard links must see the new text, so it is
// written in place; a symbolic link is followed to the file it names and
// stays a link.
TEST_F(SaveText, WritesThroughHardAndSymbolicLinks)
{
    ASSERT_TRUE(QDir().mkdir(PathOf(QStringLiteral("sub"))));
    struct Case {
        const char* saved;                                               // the name the user saves to
        const char* file;                                                // the file that must take the text
        std::vector<const char*> hardLinks;                              // further names of that file
        std::vector<std::pair<const char*, const char*>> symbolicLinks;  // link, what it names
    };
    const Case cases[] = {
        {"hard.htm", "hard.htm", {"other.htm", "sub/third.htm"}, {}},
        {"abs.htm", "file1.htm", {}, {{"abs.htm", "@file1.htm"}}},
        {"sub/rel.htm", "file2.htm", {}, {{"sub/rel.htm", "../file2.htm"}}},
        {"chain.htm", "file3.htm", {}, {{"chain.htm", "sub/middle.htm"}, {"sub/middle.htm", "../file3.htm"}}},
        {"dangling.htm", "sub/new.htm", {}, {{"dangling.htm", "sub/new.htm"}}},
        {"both.htm", "file4.htm", {"sub/file4.htm"}, {{"both.htm", "file4.htm"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const QString file = PathOf(QString::fromLatin1(c.file));
        if (QString::fromLatin1(c.file) != QStringLiteral("sub/new.htm"))
            WriteFile(file, QByteArray(100, 'o'));
        for (const char* name : c.hardLinks)
            MakeLink(file, PathOf(QString::fromLatin1(name)), true);
        for (const auto& [name, names] : c.symbolicLinks) {
            QString to = QString::fromLatin1(names);
            if (to.startsWith(QLatin1Char('@')))
                to = PathOf(to.mid(1));
            MakeLink(to, PathOf(QString::fromLatin1(name)), false);
        }
        const bool existed = QFileInfo::exists(file);
        const ino_t inode = existed ? StatusOf(file).st_ino : 0;

        SaveTextToFile(PathOf(QString::fromLatin1(c.saved)), QByteArrayLiteral("new"));
        EXPECT_EQ(ReadAll(file), QByteArrayLiteral("new"));
        for (const char* name : c.hardLinks)
            EXPECT_EQ(ReadAll(PathOf(QString::fromLatin1(name))), QByteArrayLiteral("new")) << name;
        for (const auto& [name, names] : c.symbolicLinks) {
            EXPECT_TRUE(QFileInfo(PathOf(QString::fromLatin1(name))).isSymLink()) << name;
            EXPECT_EQ(ReadAll(PathOf(QString::fromLatin1(name))), QByteArrayLiteral("new")) << name;
        }
        if (!c.hardLinks.empty()) {
            EXPECT_EQ(StatusOf(file).st_ino, inode);
        }
    }
    // Nothing left beside the files and links themselves.
    EXPECT_EQ(QDir(PathOf(QStringLiteral("sub")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{QStringLiteral("file4.htm"), QStringLiteral("middle.htm"), QStringLiteral("new.htm"),
                           QStringLiteral("rel.htm"), QStringLiteral("third.htm")}));
}

// What cannot take text refuses at once, and stays as it was.
TEST_F(SaveText, CannotCreateOverALinkLoopOrAFifo)
{
    const QString loop = PathOf(QStringLiteral("loop.htm"));
    MakeLink(PathOf(QStringLiteral("back.htm")), loop, false);
    MakeLink(loop, PathOf(QStringLiteral("back.htm")), false);
    const QString fifo = PathOf(QStringLiteral("fifo.htm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& path : {loop, fifo}) {
        try {
            SaveTextToFile(path, QByteArrayLiteral("x"));
            ADD_FAILURE() << "saved to " << path.toStdString();
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.what(), CannotCreate(path));
        }
    }
    EXPECT_TRUE(S_ISFIFO(StatusOf(fifo).st_mode));
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("back.htm"), QStringLiteral("fifo.htm"), QStringLiteral("loop.htm")}));
}

struct SinkCase {
    const char* name;
    qint64 storedBytes;  // what reaches the file before the sink gives up
    bool reportsError;   // -1, or a short count with no error as a full disk gives
};

using test::PrintTo;

// Stores the first storedBytes bytes in the file, then fails.
TWriteBytes FailingSink(const SinkCase& c)
{
    return [budget = c.storedBytes, error = c.reportsError](QFileDevice& file, const char* data,
                                                            qint64 size) mutable -> qint64 {
        const qint64 stored = std::min(size, budget);
        if (stored > 0 && file.write(data, stored) != stored)
            return -1;
        budget -= stored;
        if (stored < size && error)
            return -1;
        return stored;
    };
}

class SaveTextFailingSink : public ::testing::TestWithParam<SinkCase> {};

TEST_P(SaveTextFailingSink, ReportsTheWriteErrorAndLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("page.htm"));
    const QByteArray old = QByteArrayLiteral("<b>old</b><br>\r\n");
    WriteFile(existing, old);
    const QString fresh = dir.filePath(QStringLiteral("fresh.htm"));

    const QByteArray text = LargeText();
    for (const QString& path : {existing, fresh}) {
        try {
            SaveTextToFile(path, text, FailingSink(GetParam()));
            ADD_FAILURE() << "no error after " << GetParam().storedBytes << " bytes";
        } catch (const EWriteError& e) {
            EXPECT_STREQ(e.what(), "ストリームへの書き込みエラー");
        }
    }
    EXPECT_EQ(ReadAll(existing), old);
    // Neither a partial new file nor a leftover temporary one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("page.htm")});
}

// Old texts longer and shorter than the new one: the longer is written over
// only, the shorter grows first.
const QByteArray& LongOldText()
{
    static const QByteArray text(5 << 20, 'o');
    return text;
}

const QByteArray& ShortOldText()
{
    static const QByteArray text = QByteArrayLiteral("<b>old</b><br>\r\n").repeated(4000);
    return text;
}

// Beside a file written in place, its folder taking new files: the copy
// brings the old text back under every name.
TEST_P(SaveTextFailingSink, InPlacePutsTheOldTextBackUnderEveryName)
{
    for (const QByteArray& old : {LongOldText(), ShortOldText()}) {
        SCOPED_TRACE(old.size());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        const QString other = dir.filePath(QStringLiteral("other.htm"));
        WriteFile(path, old);
        MakeLink(path, other, true);

        try {
            SaveTextToFile(path, LargeText(), FailingSink(GetParam()));
            ADD_FAILURE() << "no error after " << GetParam().storedBytes << " bytes";
        } catch (const EWriteError& e) {
            EXPECT_STREQ(e.what(), "ストリームへの書き込みエラー");
        }
        EXPECT_TRUE(ReadAll(path) == old) << QFile(path).size() << " bytes";
        EXPECT_TRUE(ReadAll(other) == old) << QFile(other).size() << " bytes";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("other.htm"), QStringLiteral("page.htm")}));
    }
}

// In a folder that takes no copy there is nothing to go back to once old bytes
// are written over; the growth comes first, so a failure while the file grows
// still leaves the old text, and one after it what was written of the text.
TEST_P(SaveTextFailingSink, InPlaceWithoutACopyKeepsTheOldTextUntilTheRoomIsClaimed)
{
    QTemporaryDir dir;
    const ActingAsUser user(dir.path());
    ASSERT_TRUE(user.Binds());
    const QString folder = dir.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/page.htm");
    const QByteArray text = LargeText();
    for (const QByteArray& old : {LongOldText(), ShortOldText()}) {
        SCOPED_TRACE(old.size());
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        WriteFile(path, old);
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        try {
            SaveTextToFile(path, text, FailingSink(GetParam()));
            ADD_FAILURE() << "no error after " << GetParam().storedBytes << " bytes";
        } catch (const EWriteError& e) {
            EXPECT_STREQ(e.what(), "ストリームへの書き込みエラー");
        }
        const qint64 growth = std::max<qint64>(0, text.size() - old.size());
        const QByteArray expected = GetParam().storedBytes < growth ? old
                                                                    : text.left(GetParam().storedBytes - growth);
        EXPECT_TRUE(ReadAll(path) == expected) << QFile(path).size() << " bytes";
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("page.htm")});
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(AfterNBytes, SaveTextFailingSink,
                         ::testing::Values(SinkCase{"NothingThenAShortCount", 0, false},
                                           SinkCase{"NothingThenAnError", 0, true},
                                           SinkCase{"OneByteThenAShortCount", 1, false},
                                           SinkCase{"OnePageThenAnError", 4096, true},
                                           SinkCase{"OneMiBLessOneThenAShortCount", (1 << 20) - 1, false},
                                           SinkCase{"OneMiBThenAShortCount", 1 << 20, false},
                                           SinkCase{"OneMiBAndOneThenAnError", (1 << 20) + 1, true},
                                           SinkCase{"ThreeMiBAnd16ThenAShortCount", (3 << 20) + 16, false}),
                         test::CaseName{});

TEST(SaveTextSink, ASinkThatStoresEverythingGivesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    const QByteArray text = LargeText();
    SaveTextToFile(path, text,
                   [](QFileDevice& file, const char* data, qint64 size) { return file.write(data, size); });
    EXPECT_EQ(ReadAll(path), text);
}

// The copies beside path that a save in place keeps of its old text.
QStringList CopiesBeside(const QString& path)
{
    const QFileInfo file(path);
    return QDir(file.absolutePath())
        .entryList({file.fileName() + QStringLiteral("*~")}, QDir::Files | QDir::Hidden | QDir::System);
}

// While the text is written in place, a copy beside the file holds the old
// text whole; once the new text is on the disk, the copy is gone.
TEST_F(SaveText, InPlaceKeepsACopyOfTheOldTextWhileItWrites)
{
    const QString path = PathOf(QStringLiteral("page.htm"));
    WriteFile(path, ShortOldText());
    MakeLink(path, PathOf(QStringLiteral("other.htm")), true);
    const QByteArray text = LargeText();
    int pieces = 0;
    SaveTextToFile(path, text, [&](QFileDevice& file, const char* data, qint64 size) {
        ++pieces;
        const QStringList copies = CopiesBeside(path);
        EXPECT_EQ(copies.size(), 1) << Entries().join(u' ').toStdString();
        if (copies.size() == 1) {
            EXPECT_TRUE(ReadAll(PathOf(copies[0])) == ShortOldText()) << "piece " << pieces;
        }
        return file.write(data, size);
    });
    EXPECT_GE(pieces, 4);
    EXPECT_TRUE(ReadAll(path) == text);
    EXPECT_TRUE(ReadAll(PathOf(QStringLiteral("other.htm"))) == text);
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("other.htm"), QStringLiteral("page.htm")}));
}

// The program killed halfway through the text: the file is part new, part
// old, and the copy beside it holds the old text.
TEST_F(SaveText, ACrashWhileWritingInPlaceLeavesTheOldTextInTheCopy)
{
    const QString path = PathOf(QStringLiteral("page.htm"));
    WriteFile(path, LongOldText());
    MakeLink(path, PathOf(QStringLiteral("other.htm")), true);
    const QByteArray text = LargeText();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int pieces = 0;
        try {
            SaveTextToFile(path, text, [&](QFileDevice& file, const char* data, qint64 size) {
                if (++pieces == 3)
                    ::kill(::getpid(), SIGKILL);
                return file.write(data, size);
            });
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const QByteArray left = ReadAll(path);
    EXPECT_TRUE(left.startsWith(text.left(2 << 20)));
    EXPECT_TRUE(left.endsWith(LongOldText().right(1 << 20)));
    const QStringList copies = CopiesBeside(path);
    ASSERT_EQ(copies.size(), 1) << copies.join(u' ').toStdString();
    EXPECT_TRUE(ReadAll(PathOf(copies[0])) == LongOldText());
}

// A small ext2 file system mounted for each test: ext2 claims no room ahead
// (fallocate fails there), and its disk fills to the block. Mounting needs
// root and a loop device; without them the tests skip.
class SaveTextOnAFullDisk : public ::testing::Test {
protected:
    static constexpr qint64 kDiskBytes = qint64{8} << 20;

    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a file system needs root";
        const QString mkfs = QStandardPaths::findExecutable(
            QStringLiteral("mkfs.ext2"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mkfs.isEmpty())
            GTEST_SKIP() << "mkfs.ext2 (e2fsprogs) is not installed";
        ASSERT_TRUE(work.isValid());
        const QString image = work.filePath(QStringLiteral("disk.img"));
        {
            QFile file(image);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kDiskBytes));
        }
        ASSERT_EQ(Run(mkfs, {"-q", "-F", "-b", "1024", "-m", "0", image}), QString());
        disk = work.filePath(QStringLiteral("mnt"));
        ASSERT_TRUE(QDir().mkdir(disk));
        if (const QString error = Run(QStringLiteral("mount"), {"-o", "loop", image, disk}); !error.isNull())
            GTEST_SKIP() << "cannot mount a loop device here: " << error.toStdString();
        mounted = true;
        // Anyone may reach it and fill it, as the user a test acts as does.
        ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(disk).constData(), 01777), 0);
    }

    void TearDown() override
    {
        if (mounted) {
            EXPECT_EQ(Run(QStringLiteral("umount"), {disk}), QString());
        }
    }

    // Null when program succeeded, else what went wrong.
    static QString Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return program + QStringLiteral(": ") + process.errorString();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }

    // Fills the disk until about free bytes are left.
    void LeaveFree(qint64 free)
    {
        QFile filler(disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(64 << 10, 'f');
        while (filler.write(block) == block.size()) {
        }
        ASSERT_GT(filler.size(), free);
        ASSERT_TRUE(filler.resize(filler.size() - free));
    }

    QStringList EntriesOf(const QString& folder) const
    {
        QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.removeAll(QStringLiteral("filler"));
        entries.removeAll(QStringLiteral("lost+found"));
        return entries;
    }

    void ExpectWriteError(const QString& path, const QByteArray& text)
    {
        try {
            SaveTextToFile(path, text);
            ADD_FAILURE() << "saved " << text.size() << " bytes to a full disk";
        } catch (const EWriteError& e) {
            EXPECT_STREQ(e.what(), "ストリームへの書き込みエラー");
        }
    }

    QTemporaryDir work;
    QString disk;
    bool mounted = false;
};

// A new file for the text, a file with other links (with or without room for
// the copy of its old text), and one in a folder the user cannot write: when
// the disk fills, each keeps its old text under every name, and nothing is
// left beside it.
TEST_F(SaveTextOnAFullDisk, EverySaveLeavesTheOldFileAsItWas)
{
    struct Case {
        const char* name;
        bool otherLink;
        bool closedFolder;
        qint64 free;
    };
    const Case cases[] = {
        {"a new file takes its place", false, false, 32 << 10},
        {"in place, no room for the copy", true, false, 32 << 10},
        {"in place, room for the copy only", true, false, 256 << 10},
        {"in place in a folder the user cannot write", false, true, 32 << 10},
    };
    const QByteArray old = ShortOldText();
    const QByteArray text = LargeText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = disk + QStringLiteral("/") + QString::fromLatin1(c.name).replace(u' ', u'_');
        ASSERT_TRUE(QDir().mkdir(folder));
        std::optional<ActingAsUser> user;
        if (c.closedFolder)
            user.emplace(folder);
        const QString path = folder + QStringLiteral("/page.htm");
        WriteFile(path, old);
        if (c.otherLink)
            MakeLink(path, folder + QStringLiteral("/other.htm"), true);
        if (c.closedFolder) {
            ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        LeaveFree(c.free);

        ExpectWriteError(path, text);
        EXPECT_TRUE(ReadAll(path) == old) << QFile(path).size() << " bytes";
        QStringList names{QStringLiteral("page.htm")};
        if (c.otherLink) {
            EXPECT_TRUE(ReadAll(folder + QStringLiteral("/other.htm")) == old);
            names.prepend(QStringLiteral("other.htm"));
        }
        EXPECT_EQ(EntriesOf(folder), names);
        EXPECT_TRUE(QFile::remove(disk + QStringLiteral("/filler")));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// With room again, the same saves go through.
TEST_F(SaveTextOnAFullDisk, WithRoomTheTextIsSavedInPlace)
{
    const QString path = disk + QStringLiteral("/page.htm");
    WriteFile(path, ShortOldText());
    MakeLink(path, disk + QStringLiteral("/other.htm"), true);
    LeaveFree(LargeText().size() + ShortOldText().size() + (256 << 10));
    SaveTextToFile(path, LargeText());
    EXPECT_TRUE(ReadAll(path) == LargeText());
    EXPECT_TRUE(ReadAll(disk + QStringLiteral("/other.htm")) == LargeText());
    EXPECT_EQ(EntriesOf(disk), (QStringList{QStringLiteral("other.htm"), QStringLiteral("page.htm")}));
}

}  // namespace
}  // namespace vintrel
