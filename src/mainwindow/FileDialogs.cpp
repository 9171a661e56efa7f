#include "mainwindow/FileDialogs.h"

#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMimeType>
#include <QPointer>

namespace vintrel {

namespace {

// The completion list is a top-level popup that grabs the keyboard while it
// shows. Qt leaves it open when Enter in the name box confirms the dialog,
// and its file model reopens it whenever a folder has finished loading; it
// then stays over the main window and takes every key. So the list closes
// with the dialog and opens only while the dialog is on screen. The completer
// keeps its name box throughout: it passes on what reaches the list (an input
// method's text, say) to that box.
class TCompletionList : public QListView {
public:
    explicit TCompletionList(QFileDialog* dialog) : dialog_(dialog)
    {
        // As Qt sets up the list it makes itself.
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

    void setVisible(bool visible) override
    {
        if (visible && (dialog_ == nullptr || !dialog_->isVisible()))
            return;
        QListView::setVisible(visible);
    }

private:
    QPointer<QFileDialog> dialog_;
};

class TCompletionTie : public QObject {
public:
    TCompletionTie(QFileDialog* dialog, QCompleter* completer) : QObject(dialog), completer_(completer)
    {
        auto* list = new TCompletionList(dialog);
        list->setModelColumn(completer->completionColumn());
        completer->setPopup(list);
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && completer_ != nullptr)
            completer_->popup()->hide();
        return QObject::eventFilter(watched, event);
    }

private:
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
        new TCompletionTie(dialog, edit->completer());
}

}  // namespace vintrel
