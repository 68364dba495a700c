#pragma once

#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimer>

#include <functional>

// Acts on the next visible window of type T once a modal loop shows it (Tambah, Edit, lookups).
template <class T> void OnNextWindow(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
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

// The grid's rows as the values of one column, in grid order (every batch fetched).
inline QStringList GridColumn(Tfr_ReportList& list, const QString& column) {
    QSqlQueryModel* m = list.MainQuery();
    while (m->canFetchMore())
        m->fetchMore();
    QStringList values;
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->record(r).value(column).toString();
    return values;
}

inline void SetField(Tfr_ReportEntry* e, const QString& control, const QString& text) {
    e->setText(control, text);
}
