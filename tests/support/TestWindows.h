#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "ui/NextWindow.h"

#include <functional>
#include <ostream>

// A QString in a test's failure message as its text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
