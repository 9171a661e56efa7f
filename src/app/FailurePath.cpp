#include "app/FailurePath.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <new>
#include <string_view>

#include "shared/Messages.h"

namespace vintrel {

namespace {

// Sees every box as it is shown, before it lays out its text.
class TPlainMessageText : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                box->setTextFormat(Qt::PlainText);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ShowMessageBoxTextsPlain(QApplication& app)
{
    app.installEventFilter(new TPlainMessageText(&app));
}

QString FailureText(const QString& message)
{
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void ShowFailure(const QString& message)
{
    // Never throws out of here: it is the last stop before the event loop.
    try {
        QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), FailureText(message),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } catch (...) {
    }
}

void ShowFailure(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        const std::string_view text = msg::kOutOfMemory;
        ShowFailure(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return;
    }
    ShowFailure(QString::fromUtf8(error.what()));
}

}  // namespace vintrel
