#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kivu {

// Acts on the next visible window of type T once a modal loop shows it (a dialog opened by the code that runs
// next); the tests and the screenshot tool drive modal windows this way.
template <class T> void OnNextWindow(std::function<void(T*)> act, int intervalMs = 5) {
    auto* timer = new QTimer;
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(t);
                return;
            }
        }
    });
    timer->start();
}

} // namespace kivu
