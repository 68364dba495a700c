/*
 * Asks for the working date and accepts it only when the rules do. A change of the date field
 * refreshes the description under it through rules.DayDescription(), and OK passes the same date
 * to rules.Decide(). A KivuError from either call is shown in a box and leaves the dialog open for
 * another choice.
 */
#include "login/Tfr_GetSystemDate.h"

#include "core/Errors.h"
#include "core/Prompter.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace kivu {

Tfr_GetSystemDate::Tfr_GetSystemDate(QWidget* parent, const QDate& today) : Tfr_template(parent) {
    setObjectName("fr_GetSystemDate");
    setWindowTitle("Tanggal System");

    dateLabel = new QLabel("Tanggal", this);
    dateLabel->setObjectName("Label1");
    tgl = new QDateEdit(this);
    tgl->setObjectName("tgl");
    tgl->setDisplayFormat("dd/MM/yyyy");
    tgl->setCalendarPopup(true);
    tgl->setMinimumWidth(140);
    ket_tgl = new QLabel(this);
    ket_tgl->setObjectName("ket_tgl");
    ket_tgl->setAlignment(Qt::AlignCenter);
    ket_tgl->setWordWrap(true);
    ket_tgl->setMinimumHeight(80); // room for a holiday line
    QFont bold = ket_tgl->font();
    bold.setBold(true);
    ket_tgl->setFont(bold);
    bt_ok = new QPushButton("OK", this);
    bt_ok->setObjectName("bt_ok");
    bt_ok->setMinimumWidth(90);

    ket_tgl->setFrameShape(QFrame::StyledPanel);
    ket_tgl->setMargin(8);
    auto* dateRow = new QHBoxLayout;
    dateRow->addStretch();
    dateRow->addWidget(dateLabel);
    dateRow->addSpacing(8);
    dateRow->addWidget(tgl);
    dateRow->addStretch();
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(bt_ok);
    okRow->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 16, 18, 14);
    outer->setSpacing(10);
    outer->addLayout(dateRow);
    outer->addWidget(ket_tgl);
    outer->addLayout(okRow);
    setFixedWidth(300);

    FormCreate();
    bt_ok->setDefault(true);
    connect(tgl, &QDateEdit::dateChanged, this, &Tfr_GetSystemDate::tglChange);
    connect(bt_ok, &QPushButton::clicked, this, &Tfr_GetSystemDate::bt_okClick);
    // With the signal held back, setDate() does not run tglChange(). The direct call below runs it
    // once, even when `today` equals the date already in the field and no signal would come.
    const QSignalBlocker quiet(tgl);
    tgl->setDate(today);
    tglChange();
}

void Tfr_GetSystemDate::tglChange() {
    try {
        ket_tgl->setText(rules.DayDescription(tgl->date()).replace("\r\n", "\n"));
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
    }
}

void Tfr_GetSystemDate::bt_okClick() {
    // Taking the focus off the date field makes it settle typed text before its date is read, also
    // when Enter pressed the button.
    bt_ok->setFocus();
    try {
        const DateDecision d = rules.Decide(tgl->date());
        for (const QString& m : d.messages)
            ShowMsg(2, m);
        if (d.accepted) {
            // The login window tests this tag and not the result of exec(), so accept() alone
            // would count there as no date.
            SetTag(this, 2);
            accept();
        }
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
    }
}

} // namespace kivu
