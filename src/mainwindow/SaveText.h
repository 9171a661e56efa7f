#pragma once
// Writing a whole text to a file so that a failure never destroys the file it
// was to replace, where the system allows a new file to take its place.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class QFileDevice;

namespace vintrel {

// Throws EFCreateError when the file cannot be created, EWriteError when not
// every byte reaches it; an existing file is then left exactly as it was. A
// new file takes the old one's place with its mode (and, for root, its owner
// and group); symbolic links are followed and stay links. A file with other
// hard links, or one in a folder the user cannot write, is written in place,
// with a copy of the old text beside it ("name~") for as long as the
// write lasts where the folder takes one. Without that copy, a write that
// fails after the disk gave room for the whole text leaves what was written
// up to the failure.
void SaveTextToFile(const QString& path, const QByteArray& bytes);

// How the bytes reach the opened file: one call per piece, returning how many
// bytes were stored (-1 on an error). The plain save hands them to the file.
using TWriteBytes = std::function<qint64(QFileDevice& file, const char* data, qint64 size)>;

// The same save with the pieces written through write.
void SaveTextToFile(const QString& path, const QByteArray& bytes, const TWriteBytes& write);

}  // namespace vintrel
