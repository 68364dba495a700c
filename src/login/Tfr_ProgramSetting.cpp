/*
 * Edits the INI settings for grid colours, program update and database connections in one dialog.
 * The two halves save differently: colours and update fields wait in their widgets until
 * bt_okClick() writes them together, while a new, edited or deleted profile goes to the file at
 * once and is not undone by Cancel. After a successful profile change loadProfiles() reads the
 * list again and cb_backup_dbChange() shows the stored values. Slots count from 1 here, and 0
 * stands for no profile.
 */
#include "login/Tfr_ProgramSetting.h"

#include "core/Ini.h"
#include "core/Machine.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "login/Tfr_SettingKoneksi.h"
#include "login/logic/ConnectionProfiles.h"
#include "login/logic/ProgramSettings.h"
#include "ui/ColourSelect.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivu {

namespace {

// Takes a QString because some names are put together at run time, such as "lbl_" plus the name of
// the field.
template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// ColorGridRow takes digits, one leading "-" and one decimal separator.
class RowKeyFilter : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows a key and false lets the field have it. Events other than key
    // presses go to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers().testFlag(Qt::ControlModifier) && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
            return true; // pasting would bring in anything
        const QString text = key->text();
        // Editing and dialog keys must get through, otherwise Backspace, Tab, Enter and Escape
        // would be dead in this field. Empty text covers keys that write nothing, such as the
        // arrows.
        if (key->key() == Qt::Key_Backspace || text.isEmpty() || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab)
            return false;
        // The cast is unchecked, so this filter may be installed on a QLineEdit only.
        auto* edit = static_cast<QLineEdit*>(watched);
        // The test gets the text as it is before the key goes in, together with the cursor
        // position, without which a leading "-" could not be told from a later one.
        return !(text.size() == 1 && ProgramSettings::AcceptsRowKey(edit->text(), edit->cursorPosition(), text[0]));
    }
};

// Makes a field that only displays: the connection values are changed in the editor dialog and not
// here.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name, const char* hint) {
    auto* e = named(new QLineEdit(parent), name);
    Tfr_template::SetReadOnlyLook(e); // outside the tab order
    Tfr_template::SetHint(e, hint);
    return e;
}

void warn(const QString& file, const QString& reason) {
    ShowMsg(2, IniWriteFailedMessage(file, reason));
}

} // namespace

// The build functions create the widgets that the connections and both load functions use, so they
// have to run first.
Tfr_ProgramSetting::Tfr_ProgramSetting(QWidget* parent) : Tfr_template(parent) {
    setObjectName("fr_ProgramSetting");
    setWindowTitle("Program Setting");
    // Replaceable, so the editor can be answered without a modal window. A replacement must fill
    // the editor and set its tag to 2 before it returns, as editSlot() reads both right after the
    // call.
    openEditor = [](Tfr_SettingKoneksi& editor) {
        editor.exec();
    };

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(buildColours(), 1);
    top->addWidget(buildUpdate(), 0);

    bt_ok = named(new QPushButton("Save", this), "bt_ok");
    bt_cancel = named(new QPushButton("Cancel", this), "bt_cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_ok);
    buttons->addWidget(bt_cancel);
    for (QPushButton* b : {bt_ok, bt_cancel})
        b->setMinimumWidth(90);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 14, 16, 14);
    outer->setSpacing(12);
    outer->addLayout(top);
    outer->addWidget(buildProfiles());
    outer->addLayout(buttons);

    connect(cb_backup_db, &QComboBox::currentIndexChanged, this, &Tfr_ProgramSetting::cb_backup_dbChange);
    connect(bt_new, &QPushButton::clicked, this, &Tfr_ProgramSetting::bt_newClick);
    connect(bt_edit, &QPushButton::clicked, this, &Tfr_ProgramSetting::bt_editClick);
    connect(bt_delete, &QPushButton::clicked, this, &Tfr_ProgramSetting::bt_deleteClick);
    connect(bt_ok, &QPushButton::clicked, this, &Tfr_ProgramSetting::bt_okClick);
    connect(bt_cancel, &QPushButton::clicked, this, &Tfr_ProgramSetting::bt_cancelClick);

    FormCreate();
    loadSettings();
    // No entry has slot 0, so the selection is decided by the fallback position.
    loadProfiles(0);
}

QWidget* Tfr_ProgramSetting::buildColours() {
    auto* panel = named(new QGroupBox("Warna Grid", this), "pnl_warna");
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // The member is passed as a reference to the pointer, so the new picker is stored in the class
    // field itself. Each call fills two grid cells, the label in `column` and the picker in the
    // one after it; that is why the calls use columns 0 and 2.
    auto picker = [&](ColourSelect*& member, const char* name, const char* label, int row, int column) {
        member = named(new ColourSelect(label, panel), name);
        grid->addWidget(named(new QLabel(label, panel), QString("lbl_") + name), row, column);
        grid->addWidget(member, row, column + 1);
    };
    // The first row reads as one sentence: text and background colour of every n-th row.
    picker(ColorGridOddFront, "ColorGridOddFront", "Kombinasi Warna Huruf", 0, 0);
    picker(ColorGridOddBg, "ColorGridOddBg", "Warna Latar", 0, 2);
    picker(ColorGridSelectedFront, "ColorGridSelectedFront", "Warna Item Terpilih", 1, 0);
    picker(ColorGridSelectedBg, "ColorGridSelectedBg", "Warna Latar", 1, 2);
    picker(ColorGridMinFront, "ColorGridMinFront", "Warna Item Min Stock", 2, 0);
    picker(ColorGridMaxFront, "ColorGridMaxFront", "Warna Item Max Stock", 3, 0);

    ColorGridRow = named(new QLineEdit("0", panel), "ColorGridRow");
    ColorGridRow->setMaximumWidth(48);
    // The filter is a child of the field it watches and is deleted together with it.
    ColorGridRow->installEventFilter(new RowKeyFilter(ColorGridRow));
    auto* every = new QHBoxLayout;
    every->setSpacing(6);
    every->addWidget(named(new QLabel("Setiap", panel), "lbl_setiap"));
    every->addWidget(ColorGridRow);
    every->addWidget(named(new QLabel("Baris", panel), "lbl_baris"));
    // Column 4 of row 0 continues the sentence begun by the two pickers in that row.
    grid->addLayout(every, 0, 4);
    grid->setColumnMinimumWidth(4, 120);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(4, 1);
    return panel;
}

QWidget* Tfr_ProgramSetting::buildUpdate() {
    auto* panel = named(new QGroupBox("Update Program", this), "pnl_update");
    auto* form = new QFormLayout(panel);
    form->setVerticalSpacing(8);
    // Shows the version only, but bt_okClick() reads it back from here and passes it to Save().
    nm_versi = named(new QLineEdit(panel), "nm_versi");
    SetReadOnlyLook(nm_versi);
    nm_domain = named(new QLineEdit(panel), "nm_domain");
    nm_file_setup = named(new QLineEdit(panel), "nm_file_setup");
    nm_ip_sms = named(new QLineEdit(panel), "nm_ip_sms");
    for (QLineEdit* e : {nm_versi, nm_domain, nm_file_setup, nm_ip_sms})
        e->setMinimumWidth(200);
    form->addRow(named(new QLabel("Versi Program", panel), "lbl_nm_versi"), nm_versi);
    form->addRow(named(new QLabel("Nama Domain Update", panel), "lbl_nm_domain"), nm_domain);
    form->addRow(named(new QLabel("Nama File Setup", panel), "lbl_nm_file_setup"), nm_file_setup);
    form->addRow(named(new QLabel("IP SMS Center", panel), "lbl_nm_ip_sms"), nm_ip_sms);
    // File-transfer settings that this program carries without using them.
    const char* ftp[][2] = {{"nm_ftp_domain", "FTP Domain"},
                            {"nm_ftp_username", "FTP Username"},
                            {"nm_ftp_password", "FTP Password"},
                            {"nm_ftp_folder", "FTP Folder"}};
    // These fields can be reached by object name only, as no member is set to them. Label and
    // field are both hidden, so the form shows nothing of them.
    for (const auto& [name, label] : ftp) {
        auto* l = named(new QLabel(label, panel), QString("lbl_") + name);
        auto* e = named(new QLineEdit(panel), name);
        form->addRow(l, e);
        l->hide();
        e->hide();
    }
    return panel;
}

// Builds the profile list with its display fields and the three action buttons. The fields follow
// the selected entry through cb_backup_dbChange().
QWidget* Tfr_ProgramSetting::buildProfiles() {
    auto* panel = named(new QGroupBox("Koneksi Database", this), "pnl_koneksi");
    cb_backup_db = named(new QComboBox(panel), "cb_backup_db");
    SetHint(cb_backup_db, "Nama Koneksi");
    cb_backup_db->setMinimumWidth(220);
    con_host = readOnlyEdit(panel, "con_host", "IP Server");
    con_port = readOnlyEdit(panel, "con_port", "Port Database Server");
    con_db = readOnlyEdit(panel, "con_db", "Nama Database");
    con_db_report = readOnlyEdit(panel, "con_db_report", "Nama Database Report");
    con_host_id = readOnlyEdit(panel, "con_host_id", "Server ID");
    con_ip_vpn = readOnlyEdit(panel, "con_ip_vpn", "IP VPN Server");

    auto* left = new QFormLayout;
    left->setVerticalSpacing(8);
    left->addRow(named(new QLabel("Connection Name", panel), "lbl_cb_backup_db"), cb_backup_db);
    left->addRow(named(new QLabel("Host Server", panel), "lbl_con_host"), con_host);
    left->addRow(named(new QLabel("Port", panel), "lbl_con_port"), con_port);
    left->addRow(named(new QLabel("Host ID", panel), "lbl_con_host_id"), con_host_id);
    auto* right = new QFormLayout;
    right->setVerticalSpacing(8);
    right->addRow(named(new QLabel("Database Zotra", panel), "lbl_con_db"), con_db);
    right->addRow(named(new QLabel("Database Core", panel), "lbl_con_db_report"), con_db_report);
    right->addRow(named(new QLabel("Host IP VPN", panel), "lbl_con_ip_vpn"), con_ip_vpn);

    bt_new = named(new QPushButton("New", panel), "bt_new");
    bt_edit = named(new QPushButton("Edit", panel), "bt_edit");
    bt_delete = named(new QPushButton("Delete", panel), "bt_delete");
    auto* actions = new QVBoxLayout;
    for (QPushButton* b : {bt_new, bt_edit, bt_delete}) {
        b->setMinimumWidth(84);
        actions->addWidget(b);
    }
    actions->addStretch();

    auto* row = new QHBoxLayout(panel);
    row->setSpacing(16);
    row->addLayout(left, 3);
    row->addLayout(right, 3);
    row->addLayout(actions);
    return panel;
}

// The colours come from the running session and not from the file; a default-made GridColours
// supplies the fallback for each of them. The row number is shown as stored.
void Tfr_ProgramSetting::loadSettings() {
    const GridColours defaults;
    const GridColours& now = SessionGridColours;
    ColorGridOddFront->SetValue(ProgramSettings::ColourNumber(now.oddFront, defaults.oddFront));
    ColorGridOddBg->SetValue(ProgramSettings::ColourNumber(now.oddBg, defaults.oddBg));
    ColorGridSelectedFront->SetValue(ProgramSettings::ColourNumber(now.selectedFront, defaults.selectedFront));
    ColorGridSelectedBg->SetValue(ProgramSettings::ColourNumber(now.selectedBg, defaults.selectedBg));
    ColorGridMinFront->SetValue(ProgramSettings::ColourNumber(now.minFront, defaults.minFront));
    ColorGridMaxFront->SetValue(ProgramSettings::ColourNumber(now.maxFront, defaults.maxFront));
    ColorGridRow->setText(now.row);

    const ProgramSettingValues v = ProgramSettings::Load(IniFilePath);
    // The version is the running program's own, while the three fields below come from the INI
    // file.
    nm_versi->setText(AppVersion());
    nm_domain->setText(v.webHost);
    nm_file_setup->setText(v.fileSetup);
    nm_ip_sms->setText(v.serverPusat);
}

// Selects the entry of `slot` when it is listed, otherwise the one at position `fallback`, moved
// into the list's range.
void Tfr_ProgramSetting::loadProfiles(int slot, int fallback) {
    {
        // Without the blocker, clear() and addItem() would run cb_backup_dbChange() while the list
        // is being filled. The direct call after the block runs it once, also when the index ends
        // up unchanged.
        const QSignalBlocker quiet(cb_backup_db);
        cb_backup_db->clear();
        const ConnectionProfiles profiles(IniFilePath);
        // Only slots up to MaxKoneksi are listed here, and an entry carries its slot counted from
        // 1. The list in the login window has no such limit and stores the slot counted from 0, so
        // the data of the two must not be mixed.
        for (const ProfileEntry& e : profiles.List(profiles.MaxKoneksi()))
            cb_backup_db->addItem(e.name, e.slot);
        const int listed = cb_backup_db->findData(slot);
        // With three entries left, a fallback of -1 selects position 0 and one of 5 selects
        // position 2.
        cb_backup_db->setCurrentIndex(listed >= 0 ? listed : qBound(0, fallback, cb_backup_db->count() - 1));
    }
    cb_backup_dbChange();
}

int Tfr_ProgramSetting::SelectedSlot() const {
    return cb_backup_db->currentIndex() < 0 ? 0 : cb_backup_db->currentData().toInt();
}

// Missing keys are shown with defaults that are not written to the file. The editor treats them
// differently: an existing profile without a Port shows 3306 here but an empty field there.
void Tfr_ProgramSetting::cb_backup_dbChange() {
    const int slot = SelectedSlot();
    if (slot <= 0)
        return;
    const ConnectionProfiles profiles(IniFilePath);
    con_host->setText(profiles.Value(slot, "Host", "localhost"));
    con_port->setText(profiles.Value(slot, "Port", "3306"));
    con_db->setText(profiles.Value(slot, "DatabaseName", "zotra"));
    con_db_report->setText(profiles.Value(slot, "DatabaseCore"));
    con_host_id->setText(profiles.Value(slot, "Id", "HO"));
    con_ip_vpn->setText(profiles.Value(slot, "HostVPN"));
}

// Runs the editor on one slot and stores the result. True means confirmed and written; on false
// the callers leave the list as it is, since nothing new was stored.
bool Tfr_ProgramSetting::editSlot(int slot, bool isNew) {
    ConnectionProfiles profiles(IniFilePath);
    // A new profile shows the defaults; an edited one shows what is stored, missing values empty.
    auto stored = [&](const char* key, const char* newDefault) {
        // isNew decides only about the default. A value that is present in the slot's section is
        // shown in both cases.
        return profiles.Value(slot, key, isNew ? newDefault : "");
    };
    ProfileInput shown;
    shown.name = stored("Name", "new connection");
    shown.host = stored("Host", "localhost");
    shown.port = stored("Port", "3306");
    shown.databaseName = stored("DatabaseName", "zotra");
    shown.databaseCore = stored("DatabaseCore", "");
    shown.id = stored("Id", "HO");
    shown.hostVpn = stored("HostVPN", "");
    // Only an exact "Y" counts as online; a missing value, and so a new profile, starts as not
    // online.
    shown.online = profiles.Value(slot, "Online") == "Y";
    shown.sslMode = stored("SslMode", "");
    shown.sslCa = stored("SslCa", "");
    shown.sslCert = stored("SslCert", "");
    shown.sslKey = stored("SslKey", "");

    Tfr_SettingKoneksi editor(this);
    editor.EditedProfileSection = ConnectionProfiles::Section(slot);
    editor.Fill(shown);
    // The tag starts from 0 so that a 2 afterwards can only come from this run of the editor. Any
    // other way of closing it stores nothing.
    SetTag(&editor, 0);
    openEditor(editor);
    if (TagOf(&editor) != 2)
        return false;
    // The last argument is true for a profile that already exists and false for a new one.
    if (!profiles.Store(slot, editor.Input(), !isNew)) {
        warn(IniFilePath, profiles.Error());
        return false;
    }
    return true;
}

void Tfr_ProgramSetting::bt_newClick() {
    const int slot = ConnectionProfiles(IniFilePath).NextFreeSlot();
    // NextFreeSlot() answers 0 when no slot is left; the message then asks to delete an unused
    // profile first.
    if (slot == 0) {
        ShowMsg(2, "Profil koneksi baru tidak dapat dibuat: slot terakhir " +
                       ConnectionProfiles::Section(ConnectionProfiles::kSlots) +
                       " sudah terpakai.\r\nHapus dahulu profil yang tidak dipakai...!");
        return;
    }
    if (!editSlot(slot, true))
        return;
    // Read before the reload clears the list. It serves as the fallback when the new slot lies
    // beyond MaxKoneksi and so is not listed.
    const int position = cb_backup_db->currentIndex();
    loadProfiles(slot, position);
    const int max = ConnectionProfiles(IniFilePath).MaxKoneksi();
    // With MaxKoneksi at 5, a profile stored in slot 6 does not appear here. The message says so,
    // gives the range as 01 to 05 and points to the login list, which does contain it; otherwise
    // the save would seem to have failed.
    if (slot > max)
        ShowMsg(1, "Profil disimpan pada " + ConnectionProfiles::Section(slot) + ".\r\nDaftar ini memuat slot 01 s/d " +
                       ZeroPad(max, 2) + " (MaxKoneksi); daftar koneksi pada Login memuatnya.");
}

void Tfr_ProgramSetting::bt_editClick() {
    const int slot = SelectedSlot();
    if (slot <= 0 || !editSlot(slot, false))
        return;
    // The current position is taken before loadProfiles() clears the list, and counts only if the
    // slot is no longer listed.
    loadProfiles(slot, cb_backup_db->currentIndex());
}

void Tfr_ProgramSetting::bt_deleteClick() {
    const int slot = SelectedSlot();
    if (slot <= 0)
        return;
    if (!ShowMsg(3, "Yakin menghapus koneksi " + cb_backup_db->currentText() + " ?"))
        return;
    // The deletion goes to the file at once, which is why the question comes first. If it fails,
    // the list stays as it was.
    ConnectionProfiles profiles(IniFilePath);
    if (!profiles.Delete(slot)) {
        warn(IniFilePath, profiles.Error());
        return;
    }
    // Slot 0 matches nothing, so the entry before the deleted one is selected: deleting position 2
    // of three selects position 1. Deleting position 0 gives -1, which becomes 0, the entry that
    // moved up.
    loadProfiles(0, cb_backup_db->currentIndex() - 1);
}

// Gathers colours and update fields into one set of values for a single Save(). The numbers of the
// pickers are stored as decimal text, the form in which loadSettings() gets them back through
// ColourNumber().
void Tfr_ProgramSetting::bt_okClick() {
    ProgramSettingValues v;
    v.colours.oddFront = QString::number(ColorGridOddFront->Value());
    v.colours.oddBg = QString::number(ColorGridOddBg->Value());
    v.colours.row = ColorGridRow->text();
    v.colours.selectedFront = QString::number(ColorGridSelectedFront->Value());
    v.colours.selectedBg = QString::number(ColorGridSelectedBg->Value());
    v.colours.minFront = QString::number(ColorGridMinFront->Value());
    v.colours.maxFront = QString::number(ColorGridMaxFront->Value());
    v.webHost = nm_domain->text();
    v.fileSetup = nm_file_setup->text();
    v.serverPusat = nm_ip_sms->text();
    QString error;
    // On failure the message is shown and the dialog stays open with its input, so Save can be
    // pressed again.
    if (!ProgramSettings::Save(IniFilePath, ProgramSettings::UpdateFilePath(), v, nm_versi->text(), &error)) {
        ShowMsg(2, error);
        return;
    }
    // Has to come after the successful save. loadSettings() takes its colours from the session, so
    // without this call the dialog would show the old ones when opened again.
    ReadGridColours(); // the report lists draw with the new colours at once
    SetTag(this, 2);
    accept();
}

void Tfr_ProgramSetting::bt_cancelClick() {
    reject();
}

} // namespace kivu
