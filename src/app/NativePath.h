#pragma once
// File names between Qt and the system calls of Platform.h. On POSIX a name
// is the bytes Qt itself would hand the system, so that a name Qt can open is
// one the platform layer opens too; on Windows it is the UTF-16 name.

#include <QFile>
#include <QString>
#include <filesystem>

namespace vintrel {

inline std::filesystem::path ToNativePath(const QString& name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

inline QString FromNativePath(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(path.native().c_str());
#endif
}

}  // namespace vintrel
