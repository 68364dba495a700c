/*
 * Gives dialogs their common behaviour: captions, hints, tags and grid titles kept in the
 * database, a check of required fields, colours, and Enter, Tab and Esc handling. FormCreate has
 * to run once the derived window's widgets exist, because it finds them by walking the children
 * and hooks its event filter to them. Label texts travel from the table label_form through a
 * temporary INI file into the widgets, and an administrator's right-click edit sends them back the
 * same way. The "Tag" property links the parts: 1 on an input makes it required, for the colours
 * as well as for the check.
 */
#include "ui/Tfr_template.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "ui/Skins.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace kivu {

namespace {

// Widgets that belong to another control (a spin box's line edit, a combo's editor, a grid's cell editor).
bool isInnerPart(const QWidget* w, const QWidget* window) {
    // The walk begins at the parent, so a spin box standing directly in the window is not an inner
    // part, while the line edit inside it is. Without this test such an editor would be labelled,
    // coloured and checked a second time as a field of its own.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

bool isDateEdit(const QWidget* w) {
    return qobject_cast<const QDateTimeEdit*>(w) != nullptr;
}

// Date boxes derive from QAbstractSpinBox as well, so they have to be ruled out by name.
bool isCurrencyEdit(const QWidget* w) {
    return qobject_cast<const QAbstractSpinBox*>(w) && !isDateEdit(w);
}

bool isMemo(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Edits that carry a tag and a hint in the label text.
bool isEdit(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || isCurrencyEdit(w);
}

bool isEditLike(const QWidget* w) {
    return isEdit(w) || isMemo(w) || qobject_cast<const QComboBox*>(w);
}

// The item's data is the key where there is one, otherwise its text. With no item selected, what
// was typed into an editable combo counts, and a fixed list gives an empty key.
QString comboKey(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return combo->isEditable() ? combo->currentText() : QString();
    const QVariant data = combo->currentData();
    return data.isValid() ? data.toString() : combo->currentText();
}

// Every currency edit has a "value" (QSpinBox, QDoubleSpinBox, the forms' amount box).
double spinValue(const QWidget* w) {
    const QVariant v = w->property("value");
    // A box without the property counts as 1, so the required check does not report it as zero.
    return v.isValid() ? v.toDouble() : 1;
}

// The name that keys a column's title and width in the label text: the model's own FieldNameRole
// first, then the column name of the SQL query, and the header text when neither is there.
QString fieldNameOf(const QTableView* grid, int column) {
    QAbstractItemModel* model = grid->model();
    const QVariant named = model->headerData(column, Qt::Horizontal, Tfr_template::FieldNameRole);
    if (named.isValid() && !named.toString().isEmpty())
        return named.toString();
    if (auto* sql = qobject_cast<QSqlQueryModel*>(model))
        return sql->record().fieldName(column);
    return model->headerData(column, Qt::Horizontal).toString();
}

// Surrounding blanks are accepted, so " 12 " gives 12; an empty text or "1a" throws with the text
// quoted in the message.
int toNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QString("Tag '%1' harus diisi angka...!").arg(text));
    return n;
}

// The label files are INI text in the Windows code page, like every INI file of the program.
QString readFileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return FromAnsi(f.readAll());
}

bool writeFileText(const QString& path, const QString& text, QString* error) {
    return WriteFileAtomically(path, ToAnsi(text), error);
}

bool connected() {
    return Tdm_bpr1::Instance() && Tdm_bpr1::Instance()->IsConnected();
}

// The default locale belongs to the whole process, so this reaches beyond the window whose
// FormCreate calls it.
void applyTextFormats() {
    // Month-first dates, "," thousands and "." decimals for every conversion without its own pattern.
    QLocale formats(QLocale::English, QLocale::UnitedStates);
    formats.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(formats);
}

// Lets digits, the decimal point and the listed editing keys through to an edit. Returning true
// from the filter consumes the key before the edit sees it, false passes it on.
class DigitKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter, Esc and Tab must get past here because the window's own filter acts on them, and
        // Qt runs the filter installed last first.
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return false;
        default:
            break;
        }
        // Control letters (Ctrl+V pastes) are keys like any other and are swallowed.
        if (key->modifiers().testFlag(Qt::ControlModifier) && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
            return true;
        const QString text = key->text().toUpper();
        if (text.isEmpty())
            return false; // the moving keys carry no text
        const QChar c = text[0];
        // '7' and '.' give false and reach the edit; 'x', '-' and ',' give true and are dropped.
        return !(text.size() == 1 && ((c >= '0' && c <= '9') || c == '.'));
    }
};

} // namespace

// The edit is the filter's parent, so the filter is destroyed together with it.
void Tfr_template::InstallDigitFilter(QWidget* edit) {
    edit->installEventFilter(new DigitKeyFilter(edit));
}

// Only what all windows share is made here. The derived window's widgets do not exist yet, which
// is why the walk over the children waits for FormCreate.
Tfr_template::Tfr_template(QWidget* parent) : QDialog(parent) {
    setObjectName("fr_template");
    setWindowTitle("Form Template");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    lbl_view_only = new QLabel("View Only", this);
    lbl_view_only->setObjectName("lbl_view_only");
    lbl_view_only->hide();
}

Tfr_template::~Tfr_template() = default;

QColor Tfr_template::RequiredColour() {
    return QColor(Qt::yellow);
}

QColor Tfr_template::DesignBackground() {
    return QColor(166, 202, 240);
}

// The tag is a dynamic property, so any QObject can carry one. On an input 1 means required, on a
// label 1 means its caption is also written as a system parameter, and a grid with a tag other
// than 0 keeps its design titles and widths when the window opens.
void Tfr_template::SetTag(QObject* object, int tag) {
    object->setProperty("Tag", tag);
}

// An object that was never given a tag reads as 0.
int Tfr_template::TagOf(const QObject* object) {
    return object->property("Tag").toInt();
}

// The hint is the tooltip and also the field's name in the message of CheckRequiredFields.
void Tfr_template::SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
}

QString Tfr_template::HintOf(const QWidget* widget) {
    return widget->toolTip();
}

// Besides the grey, this sets the "readOnlyLook" property, which makes ApplyRequiredColours pass
// the widget by, and a Base colour of its own, which makes keepEditsUnskinned do the same.
void Tfr_template::SetReadOnlyLook(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setReadOnly(true);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->setReadOnly(true);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setProperty("readOnlyLook", true);
    // The window's own grey behind the text, as a disabled box has, with the text still plainly readable.
    QPalette p = widget->palette();
    const QPalette app = QApplication::palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, app.color(QPalette::Disabled, QPalette::Window).darker(104));
    widget->setPalette(p);
}

bool Tfr_template::HasReadOnlyLook(const QWidget* widget) {
    return widget->property("readOnlyLook").toBool();
}

void Tfr_template::SetRequired(QWidget* widget, bool required) {
    // The tag goes first because ApplyRequiredColours chooses widgets by it.
    SetTag(widget, required ? 1 : 0);
    if (required) {
        ApplyRequiredColours();
    } else {
        // An empty palette drops all the widget's own colours, not just the yellow, and it
        // inherits from its parent and the application again.
        widget->setPalette(QPalette());
    }
}

// One path for all windows, so the file may exist only while one window is using it; FormCreate
// and EditLabels delete it when they are done.
QString Tfr_template::LabelFilePath() {
    return ProgramFolder + "label.ini";
}

// Named after the window's object name; it collects the values that differ from the design until
// they are stored.
QString Tfr_template::FormLabelFilePath() const {
    return ProgramFolder + objectName() + ".ini";
}

// A second call does nothing. Widgets added to the window after the first call get neither the key
// preview nor a label editor from it.
void Tfr_template::FormCreate() {
    if (created_)
        return;
    created_ = true;
    applyTextFormats();
    InitProgramPaths();
    if (!ProgramFolder.isEmpty())
        QDir::setCurrent(ProgramFolder);
    // A leftover file would pass the existence test in applyLabelTexts and could bring in another
    // window's captions if the new one cannot be written.
    QFile::remove(LabelFilePath());
    ReadGridColours();

    for (QWidget* w : findChildren<QWidget*>()) {
        if (isInnerPart(w, this))
            continue;
        w->installEventFilter(this); // keyboard preview
        if (auto* b = qobject_cast<QPushButton*>(w))
            b->setAutoDefault(false); // only an explicit default button answers Enter
        if (auto* label = qobject_cast<QLabel*>(w))
            attachLabelEditor(label);
        // The pop-up calendar speaks Indonesian, its weeks starting on Monday (not the system's language).
        if (auto* date = qobject_cast<QDateTimeEdit*>(w); date && date->calendarPopup()) {
            QCalendarWidget* calendar = date->calendarWidget();
            calendar->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
            calendar->setFirstDayOfWeek(Qt::Monday);
        }
    }

    // A failure here is shown and the window still opens, with the texts set before the error in
    // place and the design's for the rest.
    try {
        applyLabelTexts();
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
    }
    QFile::remove(LabelFilePath());
    QFile::remove(FormLabelFilePath());
}

// Takes the window's stored label text, if it is marked as loaded, writes it to the label file and
// compares it widget by widget with the design. Values that differ are applied and recorded in the
// window's own file, which an administrator's session then stores in place of the old text.
// Without a connection or a row the design stays as it is.
void Tfr_template::applyLabelTexts() {
    labelTextInForce_ = false;
    if (!connected())
        return;
    QSqlQuery q = dm_bpr1().Query("SELECT file_label FROM " + Tdm_bpr1::Table("label_form") +
                                      " WHERE loaded = 'Y' AND nama_form = ?",
                                  {objectName()});
    if (!q.next()) {
        QFile::remove(LabelFilePath());
        return;
    }
    QString why;
    if (!writeFileText(LabelFilePath(), q.value(0).toString(), &why))
        ShowMsg(2, IniWriteFailedMessage(LabelFilePath(), why));
    // The file itself is the test: after a failed write there is nothing to read from, and the
    // window keeps its design texts.
    labelTextInForce_ = QFile::exists(LabelFilePath());
    if (!labelTextInForce_)
        return;

    const QString section = objectName();
    const QString labels = LabelFilePath();
    IniFile mine(FormLabelFilePath());
    auto record = [&](const QString& key, const QString& value) {
        mine.Write(section, key, value);
    };

    for (QWidget* w : findChildren<QWidget*>()) {
        if (isInnerPart(w, this))
            continue;
        const QString name = w->objectName();
        if (auto* date = qobject_cast<QDateEdit*>(w)) {
            date->setDisplayFormat("dd/MM/yyyy");
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString v = IniReadString(labels, section, name, label->text());
            // A blank caption in the file does not empty the label, and one equal to the design is
            // not recorded.
            if (!IsBlank(v) && v != label->text()) {
                record(name, v);
                label->setText(v);
            }
        } else if (isEdit(w)) {
            attachLabelEditor(w);
            const QString tag = QString::number(TagOf(w));
            const QString t = IniReadString(labels, section, "tag_" + name, tag);
            // A design tag of 0 with "1" in the file is recorded and makes the field required from
            // here on.
            if (!IsBlank(t) && t != tag) {
                record("tag_" + name, t);
                // A tag that is not a number throws out of the whole method, past the save and the
                // store below, so the database text stays untouched.
                SetTag(w, toNumber(t));
            }
            const QString hint = HintOf(w);
            const QString h = IniReadString(labels, section, "hint_" + name, hint);
            // A blank hint becomes the object name, so the required-field message still has
            // something to call the field. A stored hint that merely repeats the object name is
            // not applied.
            if (IsBlank(h)) {
                SetHint(w, name);
            } else if (h != hint && h != name) {
                record("hint_" + name, h);
                SetHint(w, h);
            }
        } else if (auto* grid = qobject_cast<QTableView*>(w); grid && TagOf(grid) == 0 && grid->model()) {
            attachLabelEditor(grid);
            QAbstractItemModel* model = grid->model();
            for (int c = 0; c < model->columnCount(); ++c) {
                // Keys use the field name and not the position, so moving a column in the query
                // leaves titles and widths with their fields.
                const QString field = fieldNameOf(grid, c);
                const QString title = model->headerData(c, Qt::Horizontal).toString();
                const QString width = QString::number(grid->columnWidth(c));
                const QString t = IniReadString(labels, section, "grid_" + field, title);
                // A blank title shows the field name and is not recorded, so it stays out of the
                // text stored back.
                if (IsBlank(t)) {
                    model->setHeaderData(c, Qt::Horizontal, field);
                } else if (t != title) {
                    record("grid_" + field, t);
                    model->setHeaderData(c, Qt::Horizontal, t);
                }
                const QString wd = IniReadString(labels, section, "width_" + field, width);
                if (!IsBlank(wd) && wd != width) {
                    record("width_" + field, wd);
                    grid->setColumnWidth(c, toNumber(wd));
                }
            }
        }
    }

    // The store replaces the whole text with the recorded differences alone, so entries equal to
    // the design disappear from the database. Other users apply the texts but do not write them
    // back.
    if (!mine.Changed() || !dm_bpr1().IsAdminUser(SessionUser))
        return;
    // A window file that could not be written whole must not shrink the stored text.
    if (!mine.Save())
        ShowMsg(2, IniWriteFailedMessage(mine.Path(), mine.Error()));
    else
        storeLabelText(mine.Path());
}

// Inserts the window's row, or updates text and time if it is already there. `user` is not in the
// update part, so it keeps the value it was inserted with. The text and the time are bound twice,
// once for each part of the statement.
void Tfr_template::storeLabelText(const QString& file) {
    const QString text = readFileText(file);
    const QDateTime now = QDateTime::currentDateTime();
    dm_bpr1().ExecSql("INSERT INTO " + Tdm_bpr1::Table("label_form") +
                          " (nama_form, file_label, `user`, waktu) VALUES (?, ?, ?, ?)"
                          " ON DUPLICATE KEY UPDATE file_label = ?, waktu = ?",
                      {objectName(), text, SessionUser, now, text, now});
}

// Makes a right click on the widget open the label editor. In a grid the clicks arrive at the
// viewport, so that is registered as well. Calling this after FormCreate has installed the filter
// is no problem: Qt keeps one entry per filter object and only moves it to the front.
void Tfr_template::attachLabelEditor(QWidget* widget) {
    editorTargets_.insert(widget);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        editorTargets_.insert(view->viewport());
        view->viewport()->installEventFilter(this);
    }
    widget->installEventFilter(this);
}

// Without a connection the rights are not asked for, since that needs a statement of its own.
bool Tfr_template::adminConnected() const {
    return connected() && dm_bpr1().IsAdminUser(SessionUser);
}

// The guarded way into label editing. A user without the rights leaves at once; otherwise the
// label file is removed afterwards, whether the edit was stored, was cut short or failed with a
// KivuError.
void Tfr_template::EditLabels(QWidget* clicked) {
    try {
        if (!adminConnected())
            return;
        editLabelsUnguarded(clicked);
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
    }
    QFile::remove(LabelFilePath());
}

// Loads the stored text into the label file, asks for new values for the clicked widget, writes
// them into that file and stores the whole file again. Unlike applyLabelTexts it also takes a row
// that is not marked as loaded.
void Tfr_template::editLabelsUnguarded(QWidget* clicked) {
    const QString labels = LabelFilePath();
    const QString section = objectName();
    QSqlQuery q =
        dm_bpr1().Query("SELECT file_label FROM " + Tdm_bpr1::Table("label_form") + " WHERE nama_form = ?", {section});
    QString why;
    // The old text has to be in the file before an answer is added, because the store replaces
    // everything: going on without it would lose the entries of the other widgets.
    if (q.next() && !writeFileText(labels, q.value(0).toString(), &why)) {
        ShowMsg(2, IniWriteFailedMessage(labels, why));
        return;
    }

    // An answer that cannot be written to the label file ends the edit: nothing half-written is stored.
    auto put = [&](const QString& key, const QString& value) {
        if (IniWriteString(labels, section, key, value))
            return true;
        ShowMsg(2, IniWriteFailedMessage(labels));
        return false;
    };
    Prompter& prompter = CurrentPrompter();
    if (!clicked || clicked == this) {
        // Nothing is asked on the background; without a label file there is nothing to store.
    } else if (auto* label = qobject_cast<QLabel*>(clicked)) {
        QString v = label->text();
        // The result is not looked at: on Cancel the prompter leaves v alone, so the present
        // caption is written and set again.
        prompter.InputBox("Change Caption", "Caption ", v);
        if (!put(label->objectName(), v))
            return;
        label->setText(v);
        // The first argument is the start of the object name: for "lbl_view_only" it would be
        // "lbl".
        if (TagOf(label) == 1)
            dm_bpr1().WriteSysParameter(label->objectName().left(3), label->objectName(), v);
    } else if (isEdit(clicked) || qobject_cast<QComboBox*>(clicked)) {
        const QString name = clicked->objectName();
        QString t = QString::number(TagOf(clicked));
        prompter.InputBox("Change Tag", "Tag ", t);
        if (!put("tag_" + name, t))
            return;
        // Text that is not a number throws here, before storeLabelText is reached, so the database
        // keeps its old text.
        SetTag(clicked, toNumber(t));
        QString h = HintOf(clicked);
        prompter.InputBox("Change Hint", "Hint ", h);
        if (!put("hint_" + name, h))
            return;
        SetHint(clicked, h);
    } else if (auto* grid = qobject_cast<QTableView*>(clicked); grid && grid->model()) {
        QAbstractItemModel* model = grid->model();
        // Only the columns the grid shows, in the order it shows them.
        for (int v = 0; v < model->columnCount(); ++v) {
            // The header gives the column shown at place v. If the user dragged column 3 to the
            // front, v = 0 gives c = 3 and its title is asked for first.
            const int c = grid->horizontalHeader()->logicalIndex(v);
            if (grid->isColumnHidden(c))
                continue;
            QString title = model->headerData(c, Qt::Horizontal).toString();
            prompter.InputBox("Change Caption", "Caption ", title);
            if (!put("grid_" + fieldNameOf(grid, c), title))
                return;
            model->setHeaderData(c, Qt::Horizontal, title);
        }
    }

    // A click on the background adds no answer: with a stored row the loaded text goes back with a
    // new time, without one there is no file and nothing happens.
    if (connected() && QFile::exists(labels))
        storeLabelText(labels);
}

// Checks the inputs tagged 1, gathers all problems into one message and returns true only when
// there are none. Fields at fault turn yellow and are left in requiredProblems_, which is emptied
// at the start of the next check. A read-only field is checked like the others.
bool Tfr_template::CheckRequiredFields() {
    QString lines;
    requiredProblems_.clear();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (isInnerPart(w, this) || TagOf(w) != 1)
            continue;
        QString problem;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->text().trimmed().isEmpty())
                problem = " masih kosong !";
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (plain->toPlainText().trimmed().isEmpty())
                problem = " masih kosong !";
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            if (rich->toPlainText().trimmed().isEmpty())
                problem = " masih kosong !";
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            // The date must lie after the session date: with a session date of 10 March, 10 March
            // is refused and 11 March passes.
            if (date->date() <= SessionDate)
                problem = " belum diset atau sudah expired !";
        } else if (isCurrencyEdit(w)) {
            // Only exactly zero is refused; a negative amount passes.
            if (spinValue(w) == 0)
                problem = " ada yang masih 0 !";
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (comboKey(combo).trimmed().isEmpty())
                problem = " masih kosong !";
        }
        if (problem.isEmpty())
            continue;
        lines += HintOf(w) + problem + "\r\n";
        requiredProblems_ << w;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, RequiredColour());
        w->setPalette(p);
        // Fields at fault take the focus in turn, so the last one that can have it keeps it.
        if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            w->setFocus();
    }
    if (lines.isEmpty())
        return true;
    ShowMsg(2, lines);
    return false;
}

// Colours the required inputs yellow; it only adds the colour and does not take it off a field
// whose tag has changed. Date boxes are not among the edit-like widgets, so they turn yellow only
// when CheckRequiredFields refuses them.
void Tfr_template::ApplyRequiredColours() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (isInnerPart(w, this) || !isEditLike(w) || TagOf(w) != 1 || HasReadOnlyLook(w))
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, RequiredColour());
        // A drop-down list is drawn as a button, where the Base colour alone would not show.
        if (qobject_cast<QComboBox*>(w))
            p.setColor(QPalette::Button, RequiredColour());
        w->setPalette(p);
    }
}

void Tfr_template::showEvent(QShowEvent* event) {
    // The design colour shows only without a skin; a skin brings its own background.
    QPalette p = palette();
    p.setColor(QPalette::Window, SkinActive() ? QApplication::palette().color(QPalette::Window) : DesignBackground());
    setPalette(p);
    setAutoFillBackground(true);
    // Has to run before the required colours: it skips widgets that already have a Base colour, so
    // yellow put on first would leave the skin's light text on it.
    keepEditsUnskinned();
    ApplyRequiredColours();
    QDialog::showEvent(event);
}

void Tfr_template::keepEditsUnskinned() {
    if (!SkinActive())
        return;
    // Inputs keep the plain look under every skin, so typed text stays readable on the dark ones too.
    const QPalette plain = QApplication::style()->standardPalette();
    for (QWidget* w : findChildren<QWidget*>()) {
        // The pass itself sets Base, so when the window is shown again the widgets it has done are
        // skipped.
        if (isInnerPart(w, this) || !isEditLike(w) || w->palette().isBrushSet(QPalette::Active, QPalette::Base))
            continue; // a colour of the window's own (read-only, required) stays
        QPalette p = w->palette();
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::PlaceholderText})
            p.setColor(role, plain.color(role));
        if (qobject_cast<QComboBox*>(w)) // a drop-down list is drawn as a button
            for (const QPalette::ColorRole role : {QPalette::Button, QPalette::ButtonText})
                p.setColor(role, plain.color(role));
        w->setPalette(p);
    }
}

// Coming back to the window colours fields whose tag became 1 while another one was active.
void Tfr_template::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ApplyRequiredColours();
    QDialog::changeEvent(event);
}

// Handles the keys that belong to the window before the focused widget gets them, and returns true
// when the key is used up. Enter goes to the focused push or tool button, then to the window's
// default button, and with neither it acts like Tab.
bool Tfr_template::PreviewKey(QKeyEvent* event) {
    const int key = event->key();
    // Tab leaves a date box in one step, as a Windows date picker does (the arrow keys still pick the part).
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && isDateEdit(focusWidget()) &&
        !event->modifiers().testFlag(Qt::ControlModifier)) {
        // True moves forward, false back: Tab gives true, while Backtab or Tab with Shift gives
        // false.
        focusNextPrevChild(key == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget* focus = focusWidget();
    // A focused push button answers Enter itself; check boxes and the rest move on.
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (button && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) && button->isEnabled()) {
        button->click();
        return true;
    }
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // A default button that is hidden or disabled is passed over, so Enter then moves to the
        // next field instead of doing nothing.
        if (b->isDefault() && b->isEnabled() && b->isVisible()) {
            b->click();
            return true;
        }
    }
    focusNextChild();
    return true;
}

// Sees the events of the hooked widgets before they do; true ends the event here, while the breaks
// pass it on to the base class and the widget.
bool Tfr_template::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // An open menu keeps its own keys: Esc closes the menu only, Enter picks the item.
        if (qobject_cast<QMenu*>(watched))
            break;
        if (PreviewKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && editorTargets_.contains(watched)) {
            // A click in a grid comes from its viewport; the editor needs the view itself to
            // recognise the table and reach its header.
            auto* w = static_cast<QWidget*>(watched);
            if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget()); view && view->viewport() == w)
                w = view;
            // Asking for the rights is a statement too: a dropped connection is shown, not thrown out of the
            // event loop.
            bool admin = false;
            try {
                admin = adminConnected();
            } catch (const KivuError& e) {
                CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
                return true;
            }
            if (admin) {
                // Set before the edit, because the context menu event of the same click can arrive
                // while the input boxes run their own event loop.
                swallowContextMenu_ = true;
                EditLabels(w);
                return true;
            }
        }
        break;
    case QEvent::ContextMenu:
        if (swallowContextMenu_) {
            // The flag serves for one event, so the next context menu opens normally.
            swallowContextMenu_ = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Catches keys that reach the window itself. PreviewKey comes first because QDialog has its own
// handling of Enter and Esc.
void Tfr_template::keyPressEvent(QKeyEvent* event) {
    if (!PreviewKey(event))
        QDialog::keyPressEvent(event);
}

// A right click that no child has used counts as one on the background, and EditLabels checks the
// rights itself.
void Tfr_template::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        EditLabels(this);
    QDialog::mousePressEvent(event);
}

} // namespace kivu
