#pragma once
// Writing a whole text to a file so that a failure never destroys the file it
// was to replace.

#include <QByteArray>
#include <QString>

namespace vintrel {

// Throws EFCreateError when the file cannot be created, EWriteError when not
// every byte reaches it; an existing file is then left exactly as it was.
void SaveTextToFile(const QString& path, const QByteArray& bytes);

}  // namespace vintrel
