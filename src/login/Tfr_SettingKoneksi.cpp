#include "login/Tfr_SettingKoneksi.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

enum class Case { Upper, Lower, AsTyped };

// The edit keeps its letters in one case, typed or put in by the program.
void keepCase(QLineEdit* edit, Case c) {
    if (c == Case::AsTyped)
        return;
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, c](const QString& text) {
        const QString fixed = c == Case::Upper ? text.toUpper() : text.toLower();
        if (fixed == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(fixed);
        edit->setCursorPosition(pos);
    });
}

} // namespace

Tfr_SettingKoneksi::Tfr_SettingKoneksi(QWidget* parent) : Tfr_template(parent) {
    setObjectName("fr_SettingKoneksi");
    setWindowTitle("Setting Koneksi Database");
    buildWindow();
    FormCreate();
    chk_online->setChecked(true);
    chk_test_koneksi->setChecked(true);
    SetTag(this, 0);
}

Tfr_SettingKoneksi::~Tfr_SettingKoneksi() = default;

void Tfr_SettingKoneksi::buildWindow() {
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(7);
    struct Field {
        QLineEdit*& edit;
        const char* name;
        const char* label;
        const char* hint;
        Case letters;
        bool required;
    };
    const Field fields[] = {
        {con_name, "con_name", "Connection Name", "Nama Koneksi", Case::Upper, true},
        {db_host, "db_host", "Host Server", "IP Server", Case::Lower, true},
        {db_port, "db_port", "Port", "Port Database Server", Case::Lower, true},
        {db_host_id, "db_host_id", "Host ID", "Server ID", Case::Upper, true},
        {db_ip_vpn, "db_ip_vpn", "Host IP VPN", "IP VPN Server", Case::Upper, false},
        {db_username, "db_username", "User Name", "Nama User Database", Case::AsTyped, false},
        {db_password, "db_password", "Password", "Password Database", Case::AsTyped, false},
        {db_name_zotra, "db_name_zotra", "Database Zotra", "Nama Database Zotra", Case::Lower, true},
        {db_name_core, "db_name_core", "Database Core", "Nama Database Core", Case::Lower, true},
    };
    for (const Field& f : fields) {
        f.edit = named(new QLineEdit(this), f.name);
        f.edit->setMinimumWidth(220);
        SetHint(f.edit, f.hint);
        SetTag(f.edit, f.required ? 1 : 0);
        keepCase(f.edit, f.letters);
        form->addRow(named(new QLabel(f.label, this), QString("lbl_") + f.name), f.edit);
        connect(f.edit, &QLineEdit::textChanged, this, [this] {
            if (TagOf(this) != 2)
                SetTag(this, 1);
        });
    }
    InstallDigitFilter(db_port);
    db_port->setMaxLength(5);
    for (QLineEdit* secret : {db_username, db_password}) {
        secret->setEchoMode(QLineEdit::Password);
        secret->setStyleSheet("QLineEdit { lineedit-password-character: 42; }"); // shown as "*"
    }

    chk_online = named(new QCheckBox("Online", this), "chk_online");
    chk_test_koneksi = named(new QCheckBox("Test Connection", this), "chk_test_koneksi");
    auto* checks = new QHBoxLayout;
    checks->addWidget(chk_online);
    checks->addSpacing(16);
    checks->addWidget(chk_test_koneksi);
    checks->addStretch();
    form->addRow(new QWidget(this), checks);

    bt_test = named(new QPushButton("Test", this), "bt_test");
    bt_save = named(new QPushButton("Save", this), "bt_save");
    bt_cancel = named(new QPushButton("Cancel", this), "bt_cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bt_test);
    buttons->addStretch();
    buttons->addWidget(bt_save);
    buttons->addWidget(bt_cancel);
    for (QPushButton* b : {bt_test, bt_save, bt_cancel})
        b->setMinimumWidth(84);
    connect(bt_test, &QPushButton::clicked, this, &Tfr_SettingKoneksi::bt_testClick);
    connect(bt_save, &QPushButton::clicked, this, &Tfr_SettingKoneksi::bt_saveClick);
    connect(bt_cancel, &QPushButton::clicked, this, &Tfr_SettingKoneksi::bt_cancelClick);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 16, 18, 14);
    outer->setSpacing(14);
    outer->addLayout(form);
    outer->addLayout(buttons);
}

void Tfr_SettingKoneksi::Fill(const ProfileInput& p) {
    con_name->setText(p.name);
    db_host->setText(p.host);
    db_port->setText(p.port);
    db_username->clear();
    db_password->clear();
    db_name_zotra->setText(p.databaseName);
    db_name_core->setText(p.databaseCore);
    db_host_id->setText(p.id);
    db_ip_vpn->setText(p.hostVpn);
    chk_online->setChecked(p.online);
}

ProfileInput Tfr_SettingKoneksi::Input() const {
    ProfileInput p;
    p.name = con_name->text();
    p.host = db_host->text();
    p.port = db_port->text();
    p.account = db_username->text();
    p.password = db_password->text();
    p.databaseName = db_name_zotra->text();
    p.databaseCore = db_name_core->text();
    p.id = db_host_id->text();
    p.hostVpn = db_ip_vpn->text();
    p.online = chk_online->isChecked();
    return p;
}

QString Tfr_SettingKoneksi::TestConnectionName() const {
    return MyConTest ? MyConTest->ConnectionName() : QString();
}

bool Tfr_SettingKoneksi::testConnection() {
    if (!MyConTest)
        MyConTest = std::make_unique<ProfileConnectionTest>();
    ProfileConnectionTest::Settings s;
    s.host = db_host->text();
    s.port = db_port->text();
    s.database = db_name_zotra->text();
    s.account = db_username->text();
    s.password = db_password->text();
    s.iniFile = IniFilePath;
    s.section = EditedProfileSection;
    try {
        const bool open = MyConTest->Run(s);
        if (open)
            ShowMsg(1, "Koneksi berhasil...!");
        else // the server's reason tells a wrong password from an unreachable host
            ShowMsg(1, "Koneksi gagal, harap periksa kembali...!\r\n" + MyConTest->LastError());
        return open;
    } catch (const ConversionError& e) {
        ShowMsg(2, e.message());
        db_port->setFocus();
        return false;
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
        return false;
    }
}

void Tfr_SettingKoneksi::bt_testClick() {
    testConnection();
}

void Tfr_SettingKoneksi::bt_saveClick() {
    for (QLineEdit* e : {con_name, db_host, db_port, db_name_zotra, db_name_core, db_host_id}) {
        if (IsBlank(e->text())) {
            ShowMsg(2, "Semua field harap di isi dengan benar...!");
            e->setFocus();
            return;
        }
    }
    if (chk_test_koneksi->isChecked() && !testConnection())
        return;
    SetTag(this, 2);
    accept();
}

void Tfr_SettingKoneksi::bt_cancelClick() {
    reject();
}

void Tfr_SettingKoneksi::done(int result) {
    if (TagOf(this) == 1 && !ShowMsg(3, "Batalkan perubahan data ?"))
        return;
    MyConTest.reset(); // the test connection goes with the dialog
    Tfr_template::done(result);
}
