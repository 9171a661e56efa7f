#pragma once
// The keyboard rules both windows share: Enter and Esc reach the buttons only
// when no Shift, Ctrl or Alt is held.

#include <QKeyEvent>

namespace vintrel {

inline bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

inline bool HasShiftCtrlOrAlt(const QKeyEvent* key)
{
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

}  // namespace vintrel
