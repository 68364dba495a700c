#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/NextWindow.h"

#include <functional>
#include <ostream>

// A QString in a test's failure message as its text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kivu {

// A person's left click in the middle of a button. A button nobody could click (its window not shown, the button
// hidden or disabled, or its window behind a modal dialog) fails the test, naming the button, and is not clicked:
// calling its handler instead would pass where the person is stuck. False then.
inline bool Click(QAbstractButton* b) {
    if (!b) {
        ADD_FAILURE() << "no button to click";
        return false;
    }
    const QString id = b->objectName().isEmpty() ? QString(b->metaObject()->className()) : b->objectName();
    const std::string name = id.toStdString() + " \"" + b->text().toStdString() + "\"";
    if (!b->isVisible()) {
        ADD_FAILURE() << "button " << name << " is not on screen"
                      << (b->window()->isVisible() ? "" : " (window not shown)");
        return false;
    }
    if (!b->isEnabled()) {
        ADD_FAILURE() << "button " << name << " is disabled";
        return false;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        bool inside = false;
        for (QWidget* w = b; w && !inside; w = w->parentWidget())
            inside = w == modal;
        if (!inside) {
            ADD_FAILURE() << "button " << name << " is behind the modal window " << modal->objectName().toStdString();
            return false;
        }
    }
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    return true;
}

} // namespace kivu
