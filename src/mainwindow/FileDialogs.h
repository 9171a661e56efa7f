#pragma once
// What the program's file dialogs need beyond Qt's own: a list that learns a
// file's type and icon without reading the file, and a name box whose
// completion list closes with the dialog.

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>

class QFileDialog;

namespace vintrel {

// The dialog's file model asks for a file's icon and type name on the
// user-interface thread as soon as a path is typed; Qt's own provider then
// reads the file's content to tell its type, and some files never answer a
// read (/proc/kmsg), which would hang the window for good. This one goes by
// the name and the kind of entry only.
class TNameOnlyIconProvider : public QFileIconProvider {
public:
    TNameOnlyIconProvider();

    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    // Made once on the user-interface thread: the model's worker thread asks
    // for icons too, and the style must not be reached from there.
    QIcon drive_;
    QIcon folder_;
    QIcon file_;
    QMimeDatabase mimeTypes_;
};

// Makes dialog use provider, which must outlive it, and keeps the name box's
// completion list from outliving the dialog's showing.
void PrepareFileDialog(QFileDialog* dialog, QAbstractFileIconProvider* provider);

}  // namespace vintrel
