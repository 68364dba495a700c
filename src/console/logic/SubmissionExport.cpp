#include "console/logic/SubmissionExport.h"

#include "console/logic/KodeFormRegistry.h"
#include "console/logic/SubmissionCheck.h"
#include "console/logic/SubmissionFile.h"
#include "console/logic/SubmissionFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// A form written to its temporary files, waiting to be put in place.
struct SubmissionExport::WrittenForm {
    QString kodeForm;
    int rowCount = 0;
    std::unique_ptr<SubmissionFile> file;
};

SubmissionExport::SubmissionExport(const ExportRequest& request, ExportObserver* observer)
    : request_(request), observer_(observer) {}

SubmissionExport::~SubmissionExport() = default;

bool SubmissionExport::IsArchived() {
    const QString code = ArchiveCode(request_.perTgl);
    const QString count = dm_bpr1().QueryScalar(
        "SELECT COUNT(*) FROM " + Tdm_bpr1::Table("kivu_backup_log") + " WHERE kode_arsip = ?", {code});
    if (count == "0")
        return false;
    ShowMsg(2, "Maaf, Status Kirim Data Pelaporan Tgl Laporan=" + DateTextId(request_.perTgl) +
                   " sudah ada...! (Kode Arsip : " + code + ")");
    return true;
}

bool SubmissionExport::requestUsable() {
    // The codes name the files and head every one of them: without the bank's own code nothing is written.
    if (const QString problem = CodeProblem(request_.kodeSektorLjk, request_.kodeLjk); !problem.isEmpty()) {
        ShowMsg(2, problem);
        return false;
    }
    if (!request_.perTgl.isValid()) {
        ShowMsg(2, "Periode laporan tidak dapat dibaca, Export All tidak dapat dijalankan.");
        return false;
    }
    return true;
}

SubmissionExport::Outcome SubmissionExport::Run(const QString& initialFolder) {
    folder_.clear();
    if (!requestUsable())
        return Outcome::Refused;
    try {
        if (IsArchived())
            return Outcome::Refused;
    } catch (const KivuError& e) {
        ShowMsg(2, "Proses Export GAGAL...!\r\n" + e.message());
        return Outcome::Failed;
    }
    if (!ShowMsg(3, "Pastikan Anda sudah memilih Kode Jenis Laporan dengan benar, Lanjutkan ?"))
        return Outcome::Declined;
    const QString folder = CurrentPrompter().ChooseFolder(FolderCaption(), initialFolder);
    if (folder.isEmpty())
        return Outcome::Declined;
    return WriteAll(folder);
}

bool SubmissionExport::fail(const QString& kodeForm, const QString& detail) {
    ShowMsg(2, "Proses Export Form " + kodeForm + " GAGAL...!\r\n" + detail);
    return false;
}

SubmissionExport::Outcome SubmissionExport::WriteAll(const QString& folder) {
    folder_ = folder;
    problems_.clear();
    if (!requestUsable())
        return Outcome::Refused;
    QList<RegisteredForm> registry;
    try {
        // Read for its side effect only: the setting is stored when missing and limits nothing.
        dm_bpr1().ReadParameter("KIVU_JUMLAH_REC_PERFILE", "20");
        registry = KodeFormRegistry::Read();
    } catch (const KivuError& e) {
        ShowMsg(2, "Proses Export GAGAL...!\r\n" + e.message());
        return Outcome::Failed;
    }
    if (observer_)
        observer_->FormsBegin(int(registry.size()));

    // Leaving this function by any path removes every temporary file that was not put in place.
    std::vector<WrittenForm> written;
    for (int i = 0; i < registry.size(); ++i) {
        try {
            if (!writeForm(i, registry[i].kodeForm, registry[i].namaTable, written))
                return Outcome::Failed;
            CurrentPrompter().ProcessEvents();
        } catch (const KivuError& e) {
            fail(registry[i].kodeForm, e.message());
            return Outcome::Failed;
        }
    }
    if (!problems_.isEmpty()) {
        ShowMsg(2, ProblemsMessage(problems_, problemLimit_));
        return Outcome::Refused;
    }

    const QString history = QDir(folder_).filePath("iphist.dat");
    if (QFile::exists(history) && !QFile::remove(history)) {
        ShowMsg(2, "Proses Export GAGAL...!\r\nFile tidak dapat dihapus: " + native(history));
        return Outcome::Failed;
    }
    for (WrittenForm& form : written) {
        try {
            if (!putInPlace(form))
                return Outcome::Failed;
            CurrentPrompter().ProcessEvents();
        } catch (const KivuError& e) {
            fail(form.kodeForm, e.message());
            return Outcome::Failed;
        }
    }
    ShowMsg(1, DoneMessage());
    return Outcome::Complete;
}

bool SubmissionExport::putInPlace(WrittenForm& form) {
    // A header row already there keeps its first count; only its flag is set again.
    if (!dm_bpr1().ExecSql(
            "INSERT INTO " + Tdm_bpr1::Table("kivu_header") +
                " (flag_header, kode_jenis_ljk, sandi_bpr, type_data, periode_data, kode_form_laporan, "
                "jumlah_data) VALUES ('H', ?, ?, 'A', ?, ?, ?) ON DUPLICATE KEY UPDATE flag_header = 'H'",
            {request_.kodeSektorLjk, request_.kodeLjk, ReportDateText(request_.perTgl), form.kodeForm,
             form.rowCount})) {
        ShowMsg(2, "Proses Header Form " + form.kodeForm + " GAGAL...!\r\n" + dm_bpr1().LastExecError());
        return false;
    }
    if (!form.file->Commit())
        return fail(form.kodeForm, form.file->Error());
    return true;
}

bool SubmissionExport::writeForm(int index, const QString& kodeForm, const QString& namaTable,
                                 std::vector<WrittenForm>& written) {
    if (observer_)
        observer_->FormBegin(index, kodeForm, namaTable);
    if (!Tdm_bpr1::IsIdent(namaTable))
        return fail(kodeForm, "Nama tabel tidak sah: " + namaTable);
    const QString stem = SubmissionFileStem(request_.kodeLjk, kodeForm, request_.perTgl);
    if (stem.contains('/') || stem.contains('\\'))
        return fail(kodeForm, "Nama file tidak sah: " + stem);

    // Numbers arrive as their decimal text so DECIMAL amounts are written exactly.
    QSqlQuery rows;
    try {
        rows = dm_bpr1().Query("SELECT * FROM " + Tdm_bpr1::Table(namaTable), {}, QSql::HighPrecision);
    } catch (const KivuError& e) {
        return fail(kodeForm, "Tabel " + namaTable + ": " + e.message());
    }
    int n = rows.size();
    if (n < 0)
        n = dm_bpr1().QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table(namaTable)).toInt();

    WrittenForm form{kodeForm, n, std::make_unique<SubmissionFile>(folder_, stem)};
    SubmissionFile& file = *form.file;
    if (!file.Open())
        return fail(kodeForm, file.Error());
    if (!file.WriteLine(ToAnsi("H|" + request_.kodeSektorLjk + "|" + request_.kodeLjk + "|A|" +
                               ReportDateText(request_.perTgl) + "|" + QString::number(n))))
        return fail(kodeForm, file.Error());
    if (observer_)
        observer_->RowsBegin(n);

    const TableRules rules = RulesOfTable(namaTable);
    QStringList keyColumns;
    bool keyColumnsRead = false;
    int number = 0;
    while (rows.next()) {
        ++number;
        const QSqlRecord row = rows.record();
        const QStringList values = DetailValues(row, rules);
        // Each value is checked as it will stand in the file; once one is bad, the rest is only checked.
        for (int c = 0; c < values.size(); ++c) {
            const QString problem = ValueProblem(values[c]);
            if (!problem.isEmpty())
                problems_ << "Form " + kodeForm + " (" + namaTable + "), " +
                                 rowKey(namaTable, row, number, keyColumns, keyColumnsRead) + ", kolom " +
                                 row.fieldName(c) + ": " + problem;
        }
        if (problems_.isEmpty() && !file.WriteLine(ToAnsi(values.join('|'))))
            return fail(kodeForm, file.Error());
        if (observer_)
            observer_->RowWritten(number);
        CurrentPrompter().ProcessEvents();
    }
    if (problems_.isEmpty() && !file.Finish())
        return fail(kodeForm, file.Error());
    if (observer_)
        observer_->FormEnd(index, n);
    written.push_back(std::move(form));
    return true;
}

QString SubmissionExport::rowKey(const QString& namaTable, const QSqlRecord& row, int number, QStringList& keyColumns,
                                 bool& keyColumnsRead) {
    if (!keyColumnsRead) {
        keyColumnsRead = true;
        // The table's first unique key, the primary key when it has one.
        QSqlQuery q = dm_bpr1().Query(
            "SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ? AND "
            "TABLE_NAME = ? AND NON_UNIQUE = 0 ORDER BY INDEX_NAME = 'PRIMARY' DESC, INDEX_NAME, SEQ_IN_INDEX",
            {SessionDatabase, namaTable});
        QString index;
        while (q.next()) {
            if (index.isEmpty())
                index = q.value(0).toString();
            if (q.value(0).toString() == index)
                keyColumns << q.value(1).toString();
        }
    }
    QStringList parts;
    for (const QString& column : keyColumns) {
        const int at = row.indexOf(column);
        if (at >= 0)
            parts << column + "=" + ShownValue(row.value(at));
    }
    return parts.isEmpty() ? "baris ke-" + QString::number(number) : parts.join(", ");
}
