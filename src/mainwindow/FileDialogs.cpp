#include "mainwindow/FileDialogs.h"

#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeType>
#include <QPointer>

namespace vintrel {

namespace {

// The completion list is a top-level popup that grabs the keyboard while it
// shows. Qt leaves it open when Enter in the name box confirms the dialog,
// and its file model reopens it whenever a folder has finished loading; it
// then stays over the main window and takes every key. So the name box has
// its completer only while the dialog is on screen.
class TCompletionTie : public QObject {
public:
    TCompletionTie(QFileDialog* dialog, QLineEdit* edit, QCompleter* completer)
        : QObject(dialog), edit_(edit), completer_(completer)
    {
        edit_->setCompleter(nullptr);
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (edit_ != nullptr && completer_ != nullptr) {
            if (event->type() == QEvent::Show)
                edit_->setCompleter(completer_);
            else if (event->type() == QEvent::Hide)
                edit_->setCompleter(nullptr);  // also hides the list
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QLineEdit> edit_;
    QPointer<QCompleter> completer_;
};

}  // namespace

TNameOnlyIconProvider::TNameOnlyIconProvider()
    : drive_(QFileIconProvider::icon(Drive)),
      folder_(QFileIconProvider::icon(Folder)),
      file_(QFileIconProvider::icon(File))
{
}

QIcon TNameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (QDir(info.absoluteFilePath()).isRoot())
        return drive_;
    if (info.isDir())
        return folder_;
    return file_;
}

QString TNameOnlyIconProvider::type(const QFileInfo& info) const
{
    // Folders, drives and links are told apart without a read; only a file's
    // type would come from its content.
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime = mimeTypes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void PrepareFileDialog(QFileDialog* dialog, QAbstractFileIconProvider* provider)
{
    dialog->setIconProvider(provider);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit != nullptr && edit->completer() != nullptr)
        new TCompletionTie(dialog, edit, edit->completer());
}

}  // namespace vintrel
