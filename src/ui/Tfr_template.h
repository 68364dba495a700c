#pragma once

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QString>

class QLabel;

namespace kivu {

// The base window of every window of the program.
//
// How to derive a window:
//   Tfr_Foo::Tfr_Foo(QWidget* parent) : Tfr_template(parent) {
//       setObjectName("fr_Foo");          // the window name: label_form key, user_log menu code
//       setWindowTitle("...");
//       ... build the child widgets, each with its component name as object name ...
//       FormCreate();                     // ALWAYS last: the base creation needs the finished children
//   }
// Qt builds the children in the subclass constructor, so the base creation cannot run in the base
// constructor; FormCreate() applies the text formats, program paths, grid colours and the label texts
// stored in `label_form` for this window, and attaches the keyboard handling to every child.
//
// Conventions:
// - `Tag` is the dynamic property "Tag" (int, 0 when unset): SetTag/TagOf. On an input, 1 = required
//   (yellow when the window is shown or activated, tested by CheckRequiredFields). On a label, 1 = its
//   caption is also stored as a parameter by the label editor. The window's own Tag (TagOf(this)) is a
//   result value read by the caller after exec() (e.g. 2 = working date accepted).
// - The hint of a control is its tool tip (SetHint/HintOf); it names the field in the required-fields
//   messages.
// - Kinds of controls: edit = QLineEdit; memo = QPlainTextEdit/QTextEdit; currency edit = QAbstractSpinBox
//   other than a date edit; date picker = QDateEdit/QDateTimeEdit; lookup combo = QComboBox, whose key is
//   the current item's data (Qt::UserRole) or, without data, its text; grid = QTableView (a column's field
//   name is header data in FieldNameRole, else the SQL model's field name, else its title).
// - Enter moves the focus to the next control (also in a memo); when an enabled default push button
//   exists, or the focus is on a button, Enter clicks it. Esc closes the window (reject()).
// - Windows are shown modally by whoever creates them and are freed by their creator.
class Tfr_template : public QDialog {
    Q_OBJECT
public:
    static constexpr int FieldNameRole = Qt::UserRole + 77;

    explicit Tfr_template(QWidget* parent = nullptr);
    ~Tfr_template() override;

    // The base creation; see above. Safe to call once only.
    void FormCreate();

    // True when every required input is filled; otherwise ShowMsg(2, one line per problem), false.
    bool CheckRequiredFields();
    // The inputs the last CheckRequiredFields found wanting, in window order.
    QList<QWidget*> RequiredProblems() const { return requiredProblems_; }
    // A box the clerk only reads (a description, a derived figure, a stored setting): out of the Tab order and
    // drawn in the read-only colours, never as a white box waiting for typing.
    static void SetReadOnlyLook(QWidget* widget);
    static bool HasReadOnlyLook(const QWidget* widget);

    static void SetTag(QObject* object, int tag);
    static int TagOf(const QObject* object);
    static void SetHint(QWidget* widget, const QString& hint);
    static QString HintOf(const QWidget* widget);
    // Tag 1 or 0, and the yellow background at once.
    void SetRequired(QWidget* widget, bool required);
    // Lets only digits, "." and the control keys (Backspace, Enter, Esc, moving keys) into the edit.
    static void InstallDigitFilter(QWidget* edit);
    static QColor RequiredColour();
    static QColor DesignBackground(); // light sky blue

    // The label text of this window was in force at creation (a `label_form` row with loaded "Y").
    bool LabelTextInForce() const { return labelTextInForce_; }
    // "label.ini" and window name + ".ini" in the program folder; they exist only during a creation or an edit.
    static QString LabelFilePath();
    QString FormLabelFilePath() const;

    // The administrator's label editor for a control (nullptr or the window itself: the background).
    // Does nothing for users who are not administrators or without a connection.
    void EditLabels(QWidget* clicked);

    // Yellow background on every edit-like input with Tag 1 (activation).
    void ApplyRequiredColours();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Enter and Esc seen before the focused control; true when handled.
    virtual bool PreviewKey(QKeyEvent* event);

    QLabel* lbl_view_only = nullptr;

private:
    void attachLabelEditor(QWidget* widget);
    void applyLabelTexts();
    void storeLabelText(const QString& file);
    bool adminConnected() const;
    void editLabelsUnguarded(QWidget* clicked);
    void keepEditsUnskinned();

    bool created_ = false;
    bool labelTextInForce_ = false;
    bool swallowContextMenu_ = false;
    QList<QWidget*> requiredProblems_;
    QSet<QObject*> editorTargets_;
};

} // namespace kivu
