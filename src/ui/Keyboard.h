#pragma once

#include <QGuiApplication>

namespace kivu {

// True while a Control key is held down.
inline bool IsCtrlDown() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace kivu
