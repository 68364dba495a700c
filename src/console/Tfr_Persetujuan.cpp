/*
 * Asks for an approver's login and password and records the approval of one report date. The
 * caller supplies the date and a finished summary; WeekApproval supplies the current status and
 * decides on the approval. The dialog is accepted only after WeekApproval::Approve has returned no
 * refusal.
 */
#include "console/Tfr_Persetujuan.h"

#include "console/logic/WeekApproval.h"
#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivu {

Tfr_Persetujuan::Tfr_Persetujuan(const QDate& periodEnd, const QString& summary, QWidget* parent)
    : Tfr_template(parent), periodEnd_(periodEnd) {
    setObjectName("fr_Persetujuan");
    setWindowTitle("Setujui Laporan");
    lbl_ringkasan = new QLabel(summary, this);
    lbl_ringkasan->setObjectName("lbl_ringkasan");
    lbl_ringkasan->setWordWrap(true);
    lbl_status = new QLabel(WeekApproval::Status(periodEnd, false).Text(), this);
    lbl_status->setObjectName("lbl_status");
    ed_user = new QLineEdit(this);
    ed_user->setObjectName("ed_user");
    ed_password = new QLineEdit(this);
    ed_password->setObjectName("ed_password");
    ed_password->setEchoMode(QLineEdit::Password);
    bt_setujui = new QPushButton("Setujui", this);
    bt_setujui->setObjectName("bt_setujui");
    // Makes Enter in either input field press Setujui.
    bt_setujui->setDefault(true);
    bt_batal = new QPushButton("Batal", this);
    bt_batal->setObjectName("bt_batal");

    auto* fields = new QFormLayout;
    fields->addRow("Login Penyetuju", ed_user);
    fields->addRow("Password", ed_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_setujui);
    buttons->addWidget(bt_batal);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lbl_ringkasan);
    root->addWidget(lbl_status);
    root->addLayout(fields);
    root->addLayout(buttons);
    connect(bt_setujui, &QPushButton::clicked, this, [this] {
        // The error is shown here because an exception must not travel through Qt's signal
        // handling. The dialog stays open afterwards.
        try {
            bt_setujuiClick();
        } catch (const KivuError& e) {
            CurrentPrompter().ShowError("KIVU", e.clerkText());
        }
    });
    connect(bt_batal, &QPushButton::clicked, this, [this] { reject(); });
    resize(460, sizeHint().height());
    FormCreate();
}

void Tfr_Persetujuan::bt_setujuiClick() {
    const QString login = ed_user->text().trimmed();
    // The login is passed without outer blanks, the password exactly as typed. An empty return
    // text means approved.
    const QString refusal = WeekApproval::Approve(periodEnd_, login, ed_password->text());
    // Emptied before the result is examined, so a refused approver has to type the password again.
    ed_password->clear();
    if (!refusal.isEmpty()) {
        ShowMsg(2, refusal);
        ed_password->setFocus();
        return;
    }
    ShowMsg(1, "Data laporan tanggal " + DateTextId(periodEnd_) + " disetujui oleh " + login + ".");
    accept();
}

} // namespace kivu
