/*
 * Lets the user edit one database connection profile and hands the result back as a ProfileInput,
 * leaving the storing to the opener. The constructor builds the widgets from tables, Fill puts a
 * profile into them and Input reads them out again. The form's Tag carries the state: edits in the
 * text fields and the TLS list raise it to 1, a save that passes its checks sets 2, and done()
 * reads it to decide whether closing needs a question. Test and Save share testConnection, whose
 * connection object is kept until the dialog closes.
 */
#include "login/Tfr_SettingKoneksi.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivu {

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
    // setText below emits textChanged again; the second pass finds the text already in its case
    // and returns, which ends the recursion.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, c](const QString& text) {
        const QString fixed = c == Case::Upper ? text.toUpper() : text.toLower();
        if (fixed == text)
            return;
        // setText moves the cursor to the end, so its place is put back. Typing "b" between A and
        // C gives "AbC" with the cursor at 2; it becomes "ABC" with the cursor still at 2.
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
    // Set last, so that nothing done while building the form counts as a change by the user.
    SetTag(this, 0);
}

Tfr_SettingKoneksi::~Tfr_SettingKoneksi() = default;

void Tfr_SettingKoneksi::buildWindow() {
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(7);
    struct Field {
        // A reference to the member pointer itself: the loops below create each edit and store it
        // in the member through this, so the tables can be written while the members are still
        // null.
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
        // Tag 1 marks a required field. bt_saveClick checks its own list of the same fields, so a
        // new required field has to be entered in both places.
        SetTag(f.edit, f.required ? 1 : 0);
        keepCase(f.edit, f.letters);
        form->addRow(named(new QLabel(f.label, this), QString("lbl_") + f.name), f.edit);
        // Text set by the program counts as well: Fill raises the Tag to 1, which is why the
        // opener sets Tag 0 after filling. Tag 2 is left alone, as it means accepted.
        connect(f.edit, &QLineEdit::textChanged, this, [this] {
            if (TagOf(this) != 2)
                SetTag(this, 1);
        });
    }
    cb_ssl_mode = named(new QComboBox(this), "cb_ssl_mode");
    // The first text is the item data that Input returns and Fill searches for, the second only
    // the caption. The blank mode has to stay first, because Fill falls back to index 0.
    const std::pair<const char*, const char*> modes[] = {
        {"", "Otomatis (server lokal: PREFERRED, server lain: REQUIRED)"},
        {"DISABLED", "DISABLED - tanpa enkripsi"},
        {"PREFERRED", "PREFERRED - terenkripsi bila server menawarkan"},
        {"REQUIRED", "REQUIRED - wajib terenkripsi"},
        {"VERIFY_CA", "VERIFY_CA - wajib, sertifikat server diperiksa dengan CA"},
    };
    for (const auto& [mode, caption] : modes)
        cb_ssl_mode->addItem(caption, QString(mode));
    SetHint(cb_ssl_mode, "Enkripsi koneksi (TLS)");
    form->addRow(named(new QLabel("TLS", this), "lbl_cb_ssl_mode"), cb_ssl_mode);
    const Field files[] = {
        {db_ssl_ca, "db_ssl_ca", "CA File", "Berkas sertifikat CA (PEM)", Case::AsTyped, false},
        {db_ssl_cert, "db_ssl_cert", "Cert File", "Berkas sertifikat klien (PEM), bila diminta server", Case::AsTyped,
         false},
        {db_ssl_key, "db_ssl_key", "Key File", "Berkas kunci klien (PEM), bila diminta server", Case::AsTyped, false},
    };
    // Certificate paths get no case handling, since file names can be case-sensitive.
    for (const Field& f : files) {
        f.edit = named(new QLineEdit(this), f.name);
        SetHint(f.edit, f.hint);
        SetTag(f.edit, 0);
        form->addRow(named(new QLabel(f.label, this), QString("lbl_") + f.name), f.edit);
    }
    // Runs after the loop above because the list copies the pointers, which are null until the
    // edits exist.
    for (QLineEdit* e : {db_ssl_ca, db_ssl_cert, db_ssl_key})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (TagOf(this) != 2)
                SetTag(this, 1);
        });
    connect(cb_ssl_mode, &QComboBox::currentIndexChanged, this, [this] {
        if (TagOf(this) != 2)
            SetTag(this, 1);
    });
    InstallDigitFilter(db_port);
    // Five digits are enough for the highest TCP port, 65535.
    db_port->setMaxLength(5);
    // The user name is masked like the password. The echo mode changes only what is shown; text()
    // still returns the typed characters.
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
    // The empty widget takes the label column, so the check boxes line up with the edits above.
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
    // The account is not shown from the profile. Left blank, the fields stand for the stored
    // account, so they are also cleared of what an earlier use of the dialog left in them.
    db_username->clear();
    db_password->clear();
    db_name_zotra->setText(p.databaseName);
    db_name_core->setText(p.databaseCore);
    db_host_id->setText(p.id);
    db_ip_vpn->setText(p.hostVpn);
    chk_online->setChecked(p.online);
    // The stored mode is matched without regard to case or outer spaces: " required " finds
    // REQUIRED at index 3. A text that is not in the list gives -1 and selects the automatic
    // entry, so the list never stands without a choice.
    const int mode = cb_ssl_mode->findData(p.sslMode.trimmed().toUpper());
    cb_ssl_mode->setCurrentIndex(mode < 0 ? 0 : mode);
    db_ssl_ca->setText(p.sslCa);
    db_ssl_cert->setText(p.sslCert);
    db_ssl_key->setText(p.sslKey);
}

// Returns the texts as they stand in the edits, without checking them; bt_saveClick has done that
// before Tag becomes 2. The TLS mode comes from the item data, not from the caption.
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
    p.sslMode = cb_ssl_mode->currentData().toString();
    p.sslCa = db_ssl_ca->text();
    p.sslCert = db_ssl_cert->text();
    p.sslKey = db_ssl_key->text();
    return p;
}

QString Tfr_SettingKoneksi::TestConnectionName() const {
    return MyConTest ? MyConTest->ConnectionName() : QString();
}

// Tests the values now in the fields, not the stored ones; the INI file and section go along for
// account fields left blank. The test object is made at the first call and used again by later
// ones. Every outcome is told to the user here, so callers need only the result.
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
    s.sslMode = cb_ssl_mode->currentData().toString();
    s.sslCa = db_ssl_ca->text();
    s.sslCert = db_ssl_cert->text();
    s.sslKey = db_ssl_key->text();
    try {
        const bool open = MyConTest->Run(s);
        if (open) // whether names and account numbers would cross the network readable
            ShowMsg(1,
                    "Koneksi berhasil...!\r\n" + (MyConTest->Cipher().isEmpty()
                                                      ? QString("Koneksi tidak terenkripsi: data terkirim tanpa TLS.")
                                                      : "Koneksi terenkripsi (TLS, " + MyConTest->Cipher() + ")."));
        else // the server's reason tells a wrong password from an unreachable host
            ShowMsg(1, "Koneksi gagal, harap periksa kembali...!\r\n" + MyConTest->LastError());
        return open;
    } catch (const ConversionError& e) {
        ShowMsg(2, e.message());
        // The field to correct is found from the wording of the message: one starting with "Port"
        // leads to the port, one containing "SslCa" to the CA file, and the rest to the TLS mode.
        // Rewording those messages would send the focus elsewhere.
        QWidget* field = db_port;
        if (!e.message().startsWith("Port"))
            field = e.message().contains("SslCa") ? static_cast<QWidget*>(db_ssl_ca) : cb_ssl_mode;
        field->setFocus();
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
    // The first blank field in this order gets the focus and ends the save; the user name and
    // password may stay blank.
    for (QLineEdit* e : {con_name, db_host, db_port, db_name_zotra, db_name_core, db_host_id}) {
        if (IsBlank(e->text())) {
            ShowMsg(2, "Semua field harap di isi dengan benar...!");
            e->setFocus();
            return;
        }
    }
    // With the box unchecked the profile is accepted untested. A failed test leaves the dialog
    // open with its Tag unchanged.
    if (chk_test_koneksi->isChecked() && !testConnection())
        return;
    // Must come before accept(), which ends in done(): with Tag still 1 the user would be asked
    // whether to discard the changes being saved.
    SetTag(this, 2);
    accept();
}

void Tfr_SettingKoneksi::bt_cancelClick() {
    reject();
}

// Accepting and rejecting both pass through here, so the question on unsaved changes has one
// place. Tag 0 and 2 close at once; with Tag 1 a "no" returns before anything is released, and the
// dialog stays open with its test connection.
void Tfr_SettingKoneksi::done(int result) {
    if (TagOf(this) == 1 && !ShowMsg(3, "Batalkan perubahan data ?"))
        return;
    MyConTest.reset(); // the test connection goes with the dialog
    Tfr_template::done(result);
}

} // namespace kivu
