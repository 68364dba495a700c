#pragma once

#include "login/logic/WorkingDateRules.h"
#include "ui/Tfr_template.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QPushButton;

namespace kivu {

// The working-date dialog shown after a correct password. TagOf(dialog) is 2 after exec() when a date was
// accepted (SessionDate then holds it); any other way of closing leaves 0.
class Tfr_GetSystemDate : public Tfr_template {
    Q_OBJECT
public:
    // `today` is the date the dialog starts with (the local date in the program).
    explicit Tfr_GetSystemDate(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    // The rules; tests set rules.serverDate before pressing OK.
    WorkingDateRules rules;

    QDateEdit* tgl = nullptr;
    QLabel* dateLabel = nullptr;
    QLabel* ket_tgl = nullptr;
    QPushButton* bt_ok = nullptr;

public slots:
    void tglChange();
    void bt_okClick();
};

} // namespace kivu
