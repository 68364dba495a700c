#pragma once

#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TestWindows.h"

#include "forms/framework/KeysetQueryModel.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/logic/FormCatalog.h"

#include "core/Session.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <utility>

namespace kivu {

// What a forms test starts from: the tables it uses emptied, the tests' own customers (T…) and loans (TR…) gone,
// and, when given, the session's working date (put back after the test).
struct FormsStart {
    QStringList emptied;
    bool withoutOwnCustomers = true;
    QDate sessionDate = {};
};

// The forms' suites share one set-up; a fixture names what it starts from, and adds to SetUp what is its own.
class FormsSuite : public DbSuite {
protected:
    explicit FormsSuite(FormsStart start) : start_(std::move(start)) {}
    void SetUp() override {
        for (const QString& t : start_.emptied)
            exec("DELETE FROM " + t);
        if (start_.withoutOwnCustomers) {
            exec("DELETE FROM nasabah WHERE NASABAH_ID LIKE 'T%'");
            exec("DELETE FROM kredit WHERE no_rekening LIKE 'TR%'");
            exec("DELETE FROM zotra_f0600_kredit WHERE no_rekening LIKE 'TR%'");
        }
        if (start_.sessionDate.isValid())
            SessionDate = start_.sessionDate;
    }
    void TearDown() override {
        if (start_.sessionDate.isValid())
            SessionDate = DayZero();
    }

private:
    FormsStart start_;
};

// Every form's report table.
inline QStringList AllFormTables() {
    QStringList tables;
    for (const CatalogForm& form : FormCatalog())
        tables << form.table;
    return tables;
}

// The working date the entry tests type under.
inline const QDate kEntryDay(2026, 12, 16);

// Shows every message as a real modal window that closes at once, as a clerk's Enter would close the box:
// the dialog behind it loses the activation and its focus exactly as under a real message box.
class BoxPrompter : public ScriptedPrompter {
public:
    bool boxes = true; // false: only recorded, the focus stays where it was
    bool ShowMsg(int kind, const QString& text) override {
        const bool answer = ScriptedPrompter::ShowMsg(kind, text);
        if (!boxes)
            return answer;
        QDialog box(QApplication::activeWindow());
        box.setObjectName("box");
        QTimer::singleShot(10, &box, &QDialog::accept);
        box.exec();
        return answer;
    }
};

// Shows a dialog as the clerk gets it: visible, active, its first page in front.
inline void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Keys go where the focus is, as from a keyboard; the event loop runs in between as it does between keys.
inline QWidget* Typed(const QString& text, Qt::Key key = Qt::Key_unknown) {
    QTest::qWait(5);
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return nullptr;
    if (!text.isEmpty())
        QTest::keyClicks(w, text);
    if (key != Qt::Key_unknown)
        QTest::keyClick(w, key);
    QTest::qWait(5);
    return w;
}

// Clicks the tab of the entry dialog's page that holds `w`, as the clerk turns to it.
inline void TurnToPageOf(QWidget* w) {
    auto* pages = w->window()->findChild<QTabWidget*>("sPageControl1");
    if (!pages)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(w)) {
            QTabBar* tabs = pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        }
    }
}

// The clerk turns to the field's page, moves into the field, selects its text and types over it (an empty text: deletes
// it), then leaves it with Tab.
inline void TypeInto(Tfr_ReportEntry& e, const QString& control, const QString& text) {
    QWidget* w = e.Field(control);
    ASSERT_NE(w, nullptr) << control.toStdString();
    TurnToPageOf(w);
    w->setFocus(Qt::TabFocusReason);
    QTest::qWait(2);
    ASSERT_EQ(QApplication::focusWidget(), w) << control.toStdString();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Tab);
}

// The grid's rows as the values of one column, in grid order (every batch fetched).
// What the entry tests type into a text, code or customer box of a new row (a pickable code, a test account or
// customer, "X1" for another required text); empty: the box is left as it is.
inline QString TypicalEntry(const FormDescriptor& d, const EntryField& f) {
    if (f.kind == FieldKind::Code)
        return DbSuite::scalar("SELECT sandi FROM " + f.refTable + " WHERE selectable = 1 ORDER BY id LIMIT 1");
    if (f.control == "no_rekening")
        return d.accountCheck ? "TR-W1" : "RB-1";
    if (f.kind == FieldKind::Customer)
        return "T0001";
    return f.required ? "X1" : QString();
}

inline QStringList GridValues(Tfr_ReportList& list, const QString& column) {
    KeysetQueryModel* m = list.MainQuery();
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

// Small core fixtures of the entry checks (the demo data may hold others; these ids are the tests' own).
inline void InsertCustomer(const QString& id, const QString& name, const QString& noId) {
    DbSuite::exec(QString("INSERT INTO nasabah (NASABAH_ID, NAMA_NASABAH, no_id, kode_kantor, tgl_register) "
                          "VALUES ('%1', '%2', '%3', '001', '2020-01-01')")
                      .arg(id, name, noId));
}

// A loan with its regulatory row (when `f0600`): office 002, credit kind 10, sector and codes valid.
inline void InsertLoan(const QString& account, const QString& cif, double balance, bool f0600) {
    DbSuite::exec(QString("INSERT INTO kredit (no_rekening, nasabah_id, kode_kantor, kode_produk, tgl_realisasi, "
                          "jangka_waktu, tgl_jatuh_tempo, plafond, suku_bunga, pokok_saldo_akhir) VALUES "
                          "('%1', '%2', '002', 'KMK', '2026-12-07', 24, '2028-12-07', 50000000, 12, %3)")
                      .arg(account, cif)
                      .arg(balance, 0, 'f', 2));
    if (!f0600)
        return;
    DbSuite::exec(
        QString("INSERT INTO zotra_f0600_kredit (no_rekening, nasabah_id, sandi_kantor, jenis, jenis_debitur, "
                "sektor_ekonomi, kategori_usaha, suku_bunga_persentase, suku_bunga_cara_hitung, plafon_awal, "
                "plafon_efektif, jangka_waktu_mulai, jangka_waktu_jatuh_tempo) VALUES "
                "('%1', '%2', '002', '10', '%3', '%4', '%5', 12.5, '02', 50000000, 45000000, '2026-12-07', "
                "'2028-12-07')")
            .arg(account, cif,
                 DbSuite::scalar("SELECT sandi FROM kivu_ref_jenis_debitur WHERE selectable = 1 "
                                 "ORDER BY id LIMIT 1"),
                 DbSuite::scalar("SELECT sandi FROM kivu_ref_sektor_ekonomi WHERE selectable = 1 ORDER BY id "
                                 "LIMIT 1"),
                 DbSuite::scalar("SELECT sandi FROM kivu_ref_kategori_usaha WHERE selectable = 1 ORDER BY id "
                                 "LIMIT 1")));
}

// Clicks a lookup button and gives the table its lookup list showed, closing the list.
inline QString LookupOpenedBy(QPushButton* button) {
    QString opened;
    OnNextWindow<Tfr_MasterRefKIVU>([&opened](Tfr_MasterRefKIVU* l) {
        opened = l->nm_table->text();
        Click(l->bt_close);
    });
    Click(button);
    return opened;
}

// One field of an entry dialog as its form gives it.
struct EntryFieldSpec {
    QString control;
    QString label;
    QString hint;
    int maxLength; // -1: not a text box
    bool required;
    bool readOnly;
    QString lookup; // reference table, or empty
    int page = 1;
    QString group = {};
};

// Every field of a dialog as given (from the first Tambah on): label, hint, maximum length, required, read-only,
// page and group, the date format of a date, the reference table its button opens and the name box beside it;
// and these are all of the dialog's fields, in tab order.
inline void ExpectEntryFields(Tfr_ReportEntry& e, const FormDescriptor& d, const QList<EntryFieldSpec>& fields) {
    e.show(); // the lookups are clicked in the dialog as the clerk sees it
    auto* pages = e.findChild<QTabWidget*>("sPageControl1");
    ASSERT_NE(pages, nullptr);
    QStringList controls;
    for (const EntryFieldSpec& f : fields) {
        SCOPED_TRACE((d.table + " " + f.control).toStdString());
        controls << f.control;
        QWidget* w = e.Field(f.control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(e.findChild<QLabel*>("lbl_" + f.control)->text(), f.label);
        EXPECT_EQ(e.hintOf(f.control), f.hint);
        EXPECT_EQ(Tfr_template::TagOf(w) == 1, f.required);
        EXPECT_TRUE(pages->widget(f.page - 1)->isAncestorOf(w));
        auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
        EXPECT_EQ(group && group->objectName() != "GroupEdit" ? group->title() : QString(), f.group);
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(line->maxLength(), f.maxLength);
            EXPECT_EQ(line->isReadOnly(), f.readOnly);
        } else {
            EXPECT_EQ(f.maxLength, -1);
            auto* box = qobject_cast<QAbstractSpinBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isReadOnly(), f.readOnly);
            if (auto* picker = qobject_cast<QDateEdit*>(w)) {
                EXPECT_EQ(picker->displayFormat(), "dd/MM/yyyy");
            }
        }
        auto* button = e.findChild<QPushButton*>("bt_" + f.control);
        ASSERT_EQ(button != nullptr, !f.lookup.isEmpty());
        if (!button)
            continue;
        TurnToPageOf(button);
        EXPECT_EQ(LookupOpenedBy(button), DbSuite::databaseName() + "." + f.lookup);
        EXPECT_NE(e.findChild<QLineEdit*>("nm_" + f.control), nullptr);
    }
    QStringList all;
    for (const EntryField& f : d.fields)
        all << f.control;
    EXPECT_EQ(all, controls) << d.table.toStdString(); // every field, in tab order
}

} // namespace kivu
