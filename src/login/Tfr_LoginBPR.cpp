/*
 * Takes the user from the choice of a connection profile through the login to the report console,
 * and ends the program after it. The constructor builds the widgets, tidies the INI file and fills
 * the profile list, whose selected entry supplies host, port and user name. OK passes three gates
 * in a fixed order: service_.CheckUser(), the working-date dialog and service_.Complete(). Only
 * then is the window hidden and the console run. A login given up at the date, or whose console
 * failed to open, is taken back with service_.Unregister().
 */
#include "login/Tfr_LoginBPR.h"

#include "console/Tfr_KIVU.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Machine.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "login/Tfr_GetSystemDate.h"
#include "login/Tfr_ProgramSetting.h"
#include "login/logic/ConnectionProfiles.h"
#include "login/logic/LoginService.h"
#include "login/logic/ProgramSettings.h"
#include "login/logic/UpdateCheck.h"
#include "ui/Keyboard.h"
#include "ui/Skins.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kivu {

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// Gives the service its answer to a maintenance lock. An ordinary user is refused without a box
// here; an administrator sees the message and gets in whichever way the question after it is
// answered.
LoginService::Options serviceOptions() {
    LoginService::Options o;
    o.onMaintenanceLock = [](const QString& message, bool isAdmin) {
        if (!isAdmin)
            return LockDecision::Refuse; // the window shows the message as the attempt's result
        ShowMsg(2, message);
        // Yes continues and also releases the lock; No continues and leaves it in place for the
        // others.
        return ShowMsg(3, "Non Aktifkan LOCK SYSTEM Sekarang ?") ? LockDecision::ContinueAndUnlock
                                                                 : LockDecision::Continue;
    };
    return o;
}

// Read anew at each call, because the constructor adds the version to the application name: boxes
// shown before that step carry the bare name, later ones the name with " Ver." and the version.
QString appTitle() {
    return QCoreApplication::applicationName();
}

void showError(const KivuError& e) {
    CurrentPrompter().ShowError(appTitle(), e.clerkText());
}

} // namespace

// The main signals are connected last, when the fields are already filled, so loading sets off
// none of the slots. For the same reason updateDefaultButton() has to be called by hand at the
// end.
Tfr_LoginBPR::Tfr_LoginBPR(QWidget* parent) : Tfr_template(parent), service_(serviceOptions()) {
    setObjectName("fr_LoginBPR");
    buildWindow();

    // Both functions are public members and can be replaced before OK is pressed. A replacement
    // must block until its window is closed, since bt_okClick() goes on with the next step as soon
    // as it returns.
    chooseWorkingDate = [this] {
        Tfr_GetSystemDate dialog(this);
        dialog.exec();
        return TagOf(&dialog) == 2;
    };
    openConsole = [this](const QString& caption) {
        Tfr_KIVU console(this);
        console.setWindowTitle(caption);
        console.exec();
    };

    FormCreate();
    Version->setText("Versi " + AppVersion());
    loadLogo();
    // A missing SkinAktif counts as "1", so the skin is on unless the file holds some other value.
    ApplySkin(IniReadString(IniFilePath, "Configuration", "Skin", DefaultSkinName()),
              IniReadString(IniFilePath, "Configuration", "SkinAktif", "1") == "1");
    // The start's clean-up and Location are one write of the INI file.
    IniFile startIni(IniFilePath);
    // The deletions go into startIni and reach the file together with Location at Save() below.
    // The list must be filled before selectDefaultProfile() can pick from it.
    loadProfiles(&startIni);
    selectDefaultProfile();

    QCoreApplication::setApplicationName(appTitle() + " Ver." + AppVersion());
    setWindowTitle(appTitle());
    startIni.Write("Configuration", "Location", ProgramFolder);
    if (!startIni.Save())
        ShowMsg(2, IniWriteFailedMessage(IniFilePath, startIni.Error()));
    IniReadString(IniFilePath, "Configuration", "FontJudulForm", ""); // read and kept, nothing uses it
    // An instance that already exists is kept. One must be there before dm_bpr1() is used for the
    // monitor setting below.
    if (!Tdm_bpr1::Instance())
        Tdm_bpr1::Create();
    if (IniReadString(IniFilePath, "Configuration", "MonitorDB", "0") == "1")
        dm_bpr1().SetMonitor(true);

    // Host and port cannot be typed, but setText() also emits textChanged, so a change of profile
    // rechecks the button too.
    for (QLineEdit* e : {log_server, log_port, log_user, log_password})
        connect(e, &QLineEdit::textChanged, this, &Tfr_LoginBPR::updateDefaultButton);
    connect(cb_db, &QComboBox::currentIndexChanged, this, &Tfr_LoginBPR::cb_dbChange);
    connect(bt_ok, &QPushButton::clicked, this, &Tfr_LoginBPR::bt_okClick);
    connect(bt_cancel, &QPushButton::clicked, this, &Tfr_LoginBPR::bt_cancelClick);
    connect(bt_config, &QPushButton::clicked, this, &Tfr_LoginBPR::bt_configClick);
    connect(bt_cek_update, &QPushButton::clicked, this, &Tfr_LoginBPR::bt_cek_updateClick);
    connect(titleStripClose, &QToolButton::clicked, titleStrip, &QWidget::hide);
    updateDefaultButton();
}

// Creates and arranges the widgets; apart from the lower-casing of the user name, the constructor
// does the connecting. It must run before anything that touches a widget member, as these are null
// until then.
void Tfr_LoginBPR::buildWindow() {
    ProgramIcon = named(new QLabel(this), "ProgramIcon");
    ProgramIcon->setFixedSize(96, 96);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProgramIcon->setScaledContents(true);
    ProductName = named(new QLabel("KIVU", this), "ProductName");
    QFont big = ProductName->font();
    big.setPointSize(big.pointSize() * 2 + 6);
    big.setBold(true);
    ProductName->setFont(big);
    ProductName->setAlignment(Qt::AlignCenter);
    Version = named(new QLabel(this), "Version");
    Version->setAlignment(Qt::AlignCenter);
    lbl_notice = named(new QLabel("Laporan Mingguan BPR kepada OJK", this), "lbl_notice");
    lbl_notice->setAlignment(Qt::AlignCenter);
    lbl_notice->setWordWrap(true);
    QFont small = lbl_notice->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    lbl_notice->setFont(small);

    titleStrip = named(new QFrame(this), "sPanel0");
    titleStrip->setFrameShape(QFrame::StyledPanel);
    auto* stripLayout = new QHBoxLayout(titleStrip);
    stripLayout->setContentsMargins(8, 2, 2, 2);
    stripLayout->addWidget(named(new QLabel("Login", titleStrip), "lbl_panel0"));
    stripLayout->addStretch();
    titleStripClose = named(new QToolButton(titleStrip), "sSpeedButton1");
    titleStripClose->setText("x");
    stripLayout->addWidget(titleStripClose);
    titleStrip->hide();

    inputPanel = named(new QFrame(this), "sPanel3");
    inputPanel->setFrameShape(QFrame::StyledPanel);
    log_user = named(new QLineEdit(inputPanel), "log_user");
    log_user->setMaxLength(30);
    // Typed letters become lower case, as login names are stored.
    connect(log_user, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes from typing and not from setText(), so the call below does not lead
        // back here, and a user name loaded from the profile keeps its stored case.
        const QString lower = text.toLower();
        if (lower != text) {
            // setText() moves the cursor to the end. Typing "B" between "a" and "c" gives "aBc"
            // with the cursor at 2; without restoring it, the next letter would land after "c".
            const int pos = log_user->cursorPosition();
            log_user->setText(lower);
            log_user->setCursorPosition(pos);
        }
    });
    log_password = named(new QLineEdit(inputPanel), "log_password");
    log_password->setEchoMode(QLineEdit::Password);
    // The mask character is the style's own unless asked for; the window shows "*".
    log_password->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
    SetHint(log_password, "Password Case Sensitif");
    cb_db = named(new QComboBox(inputPanel), "cb_db");
    cb_db->addItems({"Pusat", "Cabang Bandung", "Cabang Bogor", "Cabang Garut"}); // replaced at creation
    // Host and port are not added to the form. They stay hidden and hold the selected profile's
    // values for updateDefaultButton(), and the host also goes into the login request.
    log_server = named(new QLineEdit(inputPanel), "log_server");
    log_server->setReadOnly(true);
    log_server->hide();
    log_port = named(new QLineEdit(inputPanel), "log_port");
    log_port->setReadOnly(true);
    log_port->setMaxLength(4);
    log_port->hide();

    auto* form = new QFormLayout(inputPanel);
    form->setContentsMargins(14, 12, 14, 12);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->addRow(named(new QLabel("User", inputPanel), "lbl_user"), log_user);
    form->addRow(named(new QLabel("Password", inputPanel), "lbl_password"), log_password);
    form->addRow(named(new QLabel("Koneksi", inputPanel), "lbl_koneksi"), cb_db);

    bt_cek_update = named(new QPushButton("Check Update", this), "bt_cek_update");
    SetHint(bt_cek_update, "Check Update");
    bt_config = named(new QPushButton("Setting", this), "bt_config");
    SetHint(bt_config, "Setting");
    bt_config->hide();
    bt_ok = named(new QPushButton("Login", this), "bt_ok");
    SetHint(bt_ok, "Login");
    bt_cancel = named(new QPushButton("Cancel", this), "bt_cancel");
    SetHint(bt_cancel, "Cancel");
    for (QPushButton* b : {bt_cek_update, bt_config, bt_ok, bt_cancel})
        b->setMinimumWidth(90);

    auto* brand = new QVBoxLayout;
    brand->setSpacing(4);
    brand->addStretch();
    brand->addWidget(ProgramIcon, 0, Qt::AlignHCenter);
    brand->addWidget(ProductName);
    brand->addWidget(Version);
    brand->addWidget(lbl_notice);
    brand->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bt_cek_update);
    buttons->addWidget(bt_config);
    buttons->addStretch();
    buttons->addWidget(bt_ok);
    buttons->addWidget(bt_cancel);

    auto* heading = named(new QLabel("Silakan masuk dengan user aplikasi", this), "lbl_heading");
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    right->addStretch();
    right->addWidget(heading);
    right->addWidget(inputPanel);
    right->addLayout(buttons);
    right->addStretch();

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* body = new QHBoxLayout;
    body->setSpacing(18);
    body->addLayout(brand, 2);
    body->addWidget(divider);
    body->addLayout(right, 3);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 18);
    outer->addWidget(titleStrip);
    outer->addLayout(body);
    setMinimumSize(600, 260);
}

void Tfr_LoginBPR::loadLogo() {
    // The file name is appended as it is, so ProgramFolder has to end with a separator. The
    // customer's logo wins when both files exist.
    const QString customer = ProgramFolder + kCustomerLogo;
    const QString maker = ProgramFolder + kMakerLogo;
    if (QFile::exists(customer)) {
        lbl_notice->setText("Laporan Mingguan OJK");
        ProgramIcon->setPixmap(QPixmap(customer));
    } else if (QFile::exists(maker)) {
        lbl_notice->setText("Laporan Mingguan BPR kepada OJK");
        ProgramIcon->setPixmap(QPixmap(maker));
    } else {
        ProgramIcon->clear();
    }
    // A file that exists but cannot be read as an image also gives a null pixmap and is hidden the
    // same way.
    ProgramIcon->setVisible(!ProgramIcon->pixmap().isNull()); // no empty square above the name
}

// Refills the list without touching the input fields, so a caller has to run
// selectDefaultProfile() afterwards to bring them into line with the selection.
void Tfr_LoginBPR::loadProfiles(IniFile* cleanup) {
    // clear() and the first addItem() change the current index; without the blocker cb_dbChange()
    // would run on a half-filled list.
    const QSignalBlocker quiet(cb_db);
    cb_db->clear();
    QList<int> listed;
    for (const ProfileEntry& p : ConnectionProfiles(IniFilePath).List()) {
        // Slots count from 1, the stored data from 0. With slots 1 and 3 in use, the entries at
        // positions 0 and 1 carry 0 and 2.
        cb_db->addItem(p.name, p.slot - 1);
        listed << p.slot;
    }
    if (!cleanup)
        return;
    for (int slot = 1; slot <= ConnectionProfiles::kSlots; ++slot) {
        const QString section = ConnectionProfiles::Section(slot);
        // A slot that is not in the list loses its whole section. With slots 1 and 3 listed,
        // section 2 and those from 4 on are erased. List() is therefore called without a limit: a
        // shortened list would delete the profiles beyond it.
        if (!listed.contains(slot))
            cleanup->EraseSection(section);
        for (const char* key : {"DbUSSI", "DbUSSI_SYS", "VANT_SYS"})
            cleanup->DeleteKey(section, key);
    }
    for (const char* key : {"DbUSSI", "DbUSSI_SYS", "VANT_SYS", "DatabaseName", "Host"})
        cleanup->DeleteKey("Configuration", key);
    cleanup->EraseSection("SID");
}

// KoneksiDefault is a position in the list counted from 0, not a slot: with slots 1 and 3 in use,
// "1" selects slot 3. Text that is not a number brings an error box, a number outside the list is
// passed over, and in both cases the first entry stays selected.
void Tfr_LoginBPR::selectDefaultProfile() {
    const QSignalBlocker quiet(cb_db);
    cb_db->setCurrentIndex(cb_db->count() > 0 ? 0 : -1);
    const QString text = IniReadString(IniFilePath, "Configuration", "KoneksiDefault", "0").trimmed().toLower();
    if (!IsBlank(text)) {
        bool ok = false;
        const int position = text.toInt(&ok);
        if (!ok)
            CurrentPrompter().ShowError(appTitle(),
                                        QString("KoneksiDefault '%1' pada file INI harus diisi angka...!").arg(text));
        else if (position >= 0 && position < cb_db->count())
            cb_db->setCurrentIndex(position);
    }
    // Called directly because the blocker holds the signal back, and because no signal would come
    // when the index stays the same.
    cb_dbChange();
}

int Tfr_LoginBPR::SelectedProfileSlot() const {
    // Each entry keeps its slot, so a gap in the slots cannot send an entry to another profile's settings.
    return cb_db->currentIndex() < 0 ? -1 : cb_db->currentData().toInt();
}

// Copies the selected profile into the fields, replacing a user name typed before. With nothing
// selected the fields keep their text.
void Tfr_LoginBPR::cb_dbChange() {
    const int slot = SelectedProfileSlot();
    if (slot < 0)
        return;
    // Section names count from 1, so data 2 reads the section of slot 3.
    const QString section = ConnectionProfiles::Section(slot + 1);
    log_server->setText(IniReadString(IniFilePath, section, "Host", "localhost"));
    log_port->setText(IniReadString(IniFilePath, section, "Port", "3306"));
    log_user->setText(IniReadString(IniFilePath, section, "User", OsUserName()));
}

// Only the default mark depends on the four fields. The button itself stays usable, which is why
// bt_okClick() asks about an empty password.
void Tfr_LoginBPR::updateDefaultButton() {
    const bool ready = !IsBlank(log_server->text()) && !IsBlank(log_port->text()) && !IsBlank(log_user->text()) &&
                       !IsBlank(log_password->text());
    bt_ok->setDefault(ready);
}

// A field is passed over while it is hidden or disabled, which includes the time after login when
// inputPanel is disabled. When both are filled, the focus stays where it is.
void Tfr_LoginBPR::focusEmptyInput() {
    if (IsBlank(log_user->text()) && log_user->isEnabled() && log_user->isVisible())
        log_user->setFocus();
    if (IsBlank(log_password->text()) && log_password->isEnabled() && log_password->isVisible())
        log_password->setFocus();
}

void Tfr_LoginBPR::showEvent(QShowEvent* event) {
    Tfr_template::showEvent(event);
    focusEmptyInput();
}

void Tfr_LoginBPR::changeEvent(QEvent* event) {
    Tfr_template::changeEvent(event);
    // This event comes both on gaining and on losing activation; the second test keeps only the
    // gain, such as the return from a message box.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        focusEmptyInput();
}

// Ctrl+F6 shows or hides the Setting button and Ctrl+F3 the title strip, both hidden at the start.
// True marks the key as used; other keys go to the base class.
bool Tfr_LoginBPR::PreviewKey(QKeyEvent* event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier) || IsCtrlDown();
    if (ctrl && event->key() == Qt::Key_F6) {
        bt_config->setVisible(!bt_config->isVisible());
        return true;
    }
    if (ctrl && event->key() == Qt::Key_F3) {
        titleStrip->setVisible(!titleStrip->isVisible());
        return true;
    }
    return Tfr_template::PreviewKey(event);
}

void Tfr_LoginBPR::done(int result) {
    Tfr_template::done(result);
    // The flag is set before the signal goes out, so a receiver that closes the window again, or a
    // later endProgram(), does not emit it twice.
    if (!ended_) {
        ended_ = true;
        emit programEnds();
    }
}

void Tfr_LoginBPR::endProgram() {
    done(QDialog::Rejected);
}

void Tfr_LoginBPR::bt_cancelClick() {
    endProgram();
}

void Tfr_LoginBPR::bt_configClick() {
    // The dialog is a child of this window, so one that is still open is found by its object name
    // and no second one is opened.
    if (!findChild<Tfr_ProgramSetting*>("fr_ProgramSetting")) {
        Tfr_ProgramSetting settings(this);
        settings.exec();
    }
    // Null skips the clean-up, so this only rereads the profiles the dialog may have changed. The
    // selection then goes back to the default profile, whatever was chosen before.
    loadProfiles(nullptr);
    selectDefaultProfile();
}

void Tfr_LoginBPR::bt_cek_updateClick() {
    const int slot = SelectedProfileSlot();
    if (slot < 0)
        return;
    // The check works without a login, so the session's user and database are filled in here
    // before the connection is made.
    SessionUser = "x";
    SessionDatabase = IniReadString(IniFilePath, ConnectionProfiles::Section(slot + 1), "DatabaseName", "xqt_online");
    // The clerk gets an answer either way: what was found, or why nothing could be looked at.
    UpdateCheck::Answer answer;
    try {
        // ConnectProfile() takes the slot counted from 0, unlike Section() above. A KivuError here
        // or in the next two steps becomes the answer shown at the end.
        LoginService::ConnectProfile(slot);
        const ProgramSettingValues settings = ProgramSettings::Load(IniFilePath);
        answer = UpdateCheck::Look(AppVersion(), settings.webHost, settings.fileSetup);
    } catch (const KivuError& e) {
        answer = UpdateCheck::Unreachable(e.clerkText());
    }
    ShowMsg(answer.kind, answer.text);
}

// An empty message means there is nothing to show, and no box appears.
void Tfr_LoginBPR::showResult(const LoginResult& result) {
    if (result.message.isEmpty())
        return;
    if (result.errorBox)
        CurrentPrompter().ShowError(result.title, result.message);
    else
        ShowMsg(2, result.message);
}

void Tfr_LoginBPR::bt_okClick() {
    if (IsBlank(log_password->text()) && !ShowMsg(3, "Password masih kosong, lanjutkan ?"))
        return;

    LoginRequest request;
    // Slot and list position differ once there is a gap: with slots 1 and 3 in use, the second
    // entry sends profileIndex 2 and listPosition 1.
    request.profileIndex = SelectedProfileSlot();
    request.listPosition = cb_db->currentIndex();
    request.loginName = log_user->text();
    request.password = log_password->text();
    request.shownHost = log_server->text();
    LoginResult result = service_.CheckUser(request);
    if (!result.ok()) {
        // Only a wrong password empties the fields; after other failures the input stays for
        // another try. Clearing them also takes the default mark off the Login button.
        if (result.outcome == LoginOutcome::WrongPassword) {
            log_user->clear();
            log_password->clear();
        }
        showResult(result);
        if (result.terminate)
            endProgram();
        else if (result.outcome == LoginOutcome::WrongPassword)
            log_password->setFocus();
        return;
    }

    // Starts as false so that a KivuError from the date step is handled like a cancelled dialog.
    bool dateAccepted = false;
    try {
        // Lives just as long as this block, so it is already gone when Unregister() or Complete()
        // runs.
        const Tdm_bpr1::SecretValues secret(dm_bpr1()); // the date dialog is part of the login
        dateAccepted = chooseWorkingDate();
    } catch (const KivuError& e) {
        showError(e);
    }
    // Without a date there is no way back to the input: the registration is removed and the
    // program ends.
    if (!dateAccepted) {
        service_.Unregister();
        endProgram();
        return;
    }

    result = service_.Complete();
    // Unlike a refused date, a failure here leaves the window open after the message.
    if (!result.ok()) {
        showResult(result);
        return;
    }

    // The window object lives on, hidden, while the console runs, so the password is taken out of
    // its field first.
    log_password->clear();
    hide();
    inputPanel->setEnabled(false);
    bt_ok->setEnabled(false);
    bt_cancel->setEnabled(false);
    try {
        openConsole(appTitle() + " - " + SessionCompanyName + " (" + service_.DatabaseName() + ")");
    } catch (const KivuError& e) {
        // The console did not run, so it could not remove this run's registration itself.
        service_.Unregister();
        showError(e);
    }
    // Comes after openConsole() has returned, so a skin changed while the console was open is the
    // one stored.
    IniFile ini(IniFilePath);
    ini.Write("Configuration", "Skin", CurrentSkinName());
    ini.Write("Configuration", "SkinAktif", SkinActive() ? "1" : "0");
    if (!ini.Save())
        ShowMsg(2, IniWriteFailedMessage(IniFilePath, ini.Error()));
    // Reached after a failed console or a failed save as well; the window does not come back.
    endProgram();
}

} // namespace kivu
