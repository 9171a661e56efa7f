/*
 * Shows a message or an exception in one modal critical box; the exception form only picks the
 * text and hands it to the message form, which punctuates it.
 */
#include "shared/FailurePath.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

namespace vintrel {

QString FailureText(const QString& message)
{
    // A last character up to U+002E, such as '.', '!' or ')', gets no full stop after it; an empty
    // message stays empty.
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void ShowFailure(const QString& message)
{
    // Never throws out of here: it is the last stop before the event loop.
    try {
        QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                        FailureText(message), QMessageBox::Ok, QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } catch (...) {
    }
}

void ShowFailure(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        ShowFailure(QStringLiteral("メモリが不足しています"));
        return;
    }
    ShowFailure(QString::fromUtf8(error.what()));
}

}  // namespace vintrel
