#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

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

TEST_F(SaveText, CannotCreateOverAReadOnlyFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not bind root";
    const QString path = PathOf(QStringLiteral("locked.htm"));
    WriteFile(path, QByteArrayLiteral("keep"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    try {
        SaveTextToFile(path, QByteArrayLiteral("new"));
        ADD_FAILURE() << "replaced a read-only file";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.what(), CannotCreate(path));
    }
    EXPECT_EQ(ReadAll(path), QByteArrayLiteral("keep"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("locked.htm")});
}

TEST_F(SaveText, CannotCreateInAFolderWithoutWritePermission)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not bind root";
    const QString folder = PathOf(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString existing = folder + QStringLiteral("/old.htm");
    WriteFile(existing, QByteArrayLiteral("keep"));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    for (const QString& path : {folder + QStringLiteral("/new.htm"), existing}) {
        try {
            SaveTextToFile(path, QByteArrayLiteral("new"));
            ADD_FAILURE() << "saved to " << path.toStdString();
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.what(), CannotCreate(path));
        }
    }
    EXPECT_EQ(ReadAll(existing), QByteArrayLiteral("keep"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.htm")});
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

struct SinkCase {
    qint64 storedBytes;  // what reaches the file before the sink gives up
    bool reportsError;   // -1, or a short count with no error as a full disk gives
};

void PrintTo(const SinkCase& c, std::ostream* os)
{
    *os << c.storedBytes << (c.reportsError ? " then -1" : " then a short count");
}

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

INSTANTIATE_TEST_SUITE_P(AfterNBytes, SaveTextFailingSink,
                         ::testing::Values(SinkCase{0, false}, SinkCase{0, true}, SinkCase{1, false},
                                           SinkCase{4096, true}, SinkCase{(1 << 20) - 1, false},
                                           SinkCase{1 << 20, false}, SinkCase{(1 << 20) + 1, true},
                                           SinkCase{(3 << 20) + 16, false}));

TEST(SaveTextSink, ASinkThatStoresEverythingGivesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    const QByteArray text = LargeText();
    SaveTextToFile(path, text, [](QFileDevice& file, const char* data, qint64 size) {
        return file.write(data, size);
    });
    EXPECT_EQ(ReadAll(path), text);
}

}  // namespace
}  // namespace vintrel
