#pragma once
// The help window: the fixed help text in a read-only area and one OK button.
// Created anew for every opening by the main window's help command and released
// after it closes, so nothing of one opening carries over to the next.

#include <QAbstractNativeEventFilter>
#include <QDialog>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include "app/FrameSettle.h"

class QEvent;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QWidget;

namespace vintrel {

class TfdlgHelp : public QDialog, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit TfdlgHelp(QWidget* owner);
    ~TfdlgHelp() override;

    // The controls in tab order; public so that the tests reach them by name.
    QPlainTextEdit* mmoHelpContent = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOKClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Centre();
    bool OwnerHasFocus() const;
    void KeepAboveOwner();
    void CentreAgainSoon();

    QRect centreOn_;  // the screen it is being centred on; null once it sits there
    QSize frameGuess_;
    TFrameRecheck recheck_;
    QTimer ownerFocused_;
};

// Where the frame goes to sit centred on area, around a client of size inside:
// by the frame told, or by guess while none is told or it is still being built.
QPoint CentredFramePosition(const QRect& area, QSize inside, const QMargins& frame, QSize guess);

// The help window while the help command runs; null otherwise.
extern TfdlgHelp* fdlgHelp;

}  // namespace vintrel
