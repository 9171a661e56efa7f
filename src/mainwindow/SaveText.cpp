#include "mainwindow/SaveText.h"

#include <QSaveFile>

#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {

void SaveTextToFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(msg::Format(msg::kCannotCreateFile, path.toStdString()));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw EWriteError(std::string(msg::kStreamWriteError));
    }
    if (!file.commit())
        throw EWriteError(std::string(msg::kStreamWriteError));
}

}  // namespace vintrel
