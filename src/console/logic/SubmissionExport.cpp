#include "console/logic/SubmissionExport.h"

#include "console/logic/DetailLineFormat.h"
#include "console/logic/KodeFormRegistry.h"
#include "console/logic/SubmissionFile.h"
#include "console/logic/WeekApproval.h"
#include "console/logic/WeeklyOrder.h"
#include "core/FolderLock.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/RowStream.h"
#include "db/Tdm_bpr1.h"
#include "submission/SubmissionCheck.h"
#include "submission/SubmissionFormat.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace kivu {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Every form is read in one snapshot of the database: each file's count agrees with its rows, and the forms
// with each other, whatever other workstations write meanwhile.
class ReadSnapshot {
public:
    ReadSnapshot() {
        dm_bpr1().Query("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        dm_bpr1().Query("START TRANSACTION WITH CONSISTENT SNAPSHOT");
    }
    ~ReadSnapshot() { End(); }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    void End() {
        if (!open_)
            return;
        open_ = false;
        try {
            dm_bpr1().Query("COMMIT"); // it wrote nothing
        } catch (const KivuError&) {
        }
    }

private:
    bool open_ = true;
};

// A row's key as the twins query groups it, made coarser where that is cheap: a stripped column by its written
// bytes; any other by its ASCII text in upper case without trailing blanks (its collation's equality), or by
// nothing at all when it holds other bytes. Coarser only means an exact query more; a pair is never missed.
quint64 writtenKeyHash(const RowStream& row, const QList<int>& keyAt, const QList<bool>& stripped, QByteArray& key) {
    key.resize(0);
    for (int k = 0; k < keyAt.size(); ++k) {
        const int c = keyAt[k];
        if (row.IsNull(c)) {
            key.append('\x02');
        } else if (stripped[k]) {
            const char* data = row.Data(c);
            for (qsizetype i = 0, n = row.Length(c); i < n; ++i)
                if (!StrippedByte(data[i]))
                    key.append(data[i]);
        } else {
            const char* data = row.Data(c);
            qsizetype n = row.Length(c);
            while (n > 0 && data[n - 1] == ' ')
                --n;
            if (std::any_of(data, data + n, [](char b) { return static_cast<unsigned char>(b) >= 0x80; })) {
                key.append('\x03');
            } else {
                for (qsizetype i = 0; i < n; ++i)
                    key.append(data[i] >= 'a' && data[i] <= 'z' ? char(data[i] - 'a' + 'A') : data[i]);
            }
        }
        key.append('\x01');
    }
    return quint64(qHash(QByteArrayView(key), 0));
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

bool SubmissionExport::requestUsable() {
    // The codes name the files and head every one of them: without the bank's own code nothing is written.
    if (const QString problem = CodeProblem(request_.kodeSektorLjk, request_.kodeLjk); !problem.isEmpty()) {
        ShowMsg(2, problem);
        return false;
    }
    if (!request_.periodEnd.isValid()) {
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
        if (!WeeklyOrder::Check(WeeklyOrder::Step::Export, request_.periodEnd))
            return Outcome::Refused;
        // With approval required, a week without a standing approval does not leave.
        if (const QString refusal = WeekApproval::ExportRefusal(request_.periodEnd); !refusal.isEmpty()) {
            ShowMsg(2, refusal);
            return Outcome::Refused;
        }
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
    // One export at a time per folder: two runs would put each other's files in place or remove them.
    FolderLock lock;
    switch (lock.TryLock(folder_, LockFileName())) {
    case FolderLock::Result::Taken:
        break;
    case FolderLock::Result::Busy:
        ShowMsg(2, "Proses Export GAGAL...!\r\nExport lain sedang menulis ke folder " + native(folder_) +
                       "...!\r\nTunggu sampai selesai, lalu jalankan Export All lagi. Tidak ada file yang berubah.");
        return Outcome::Refused;
    case FolderLock::Result::Failed:
        ShowMsg(2, "Proses Export GAGAL...!\r\nFolder tidak dapat dikunci: " + lock.Error());
        return Outcome::Failed;
    }
    // Partial files of runs that were killed (names and national IDs among them) do not stay in the folder.
    SubmissionFile::RemoveLeftTemporaries(folder_);
    if (observer_)
        observer_->FormsBegin(int(registry.size()));

    // Leaving this function by any path removes every temporary file that was not put in place.
    std::vector<WrittenForm> written;
    std::optional<ReadSnapshot> snapshot;
    try {
        snapshot.emplace();
    } catch (const KivuError& e) {
        ShowMsg(2, "Proses Export GAGAL...!\r\n" + e.message());
        return Outcome::Failed;
    }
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
    snapshot->End();
    if (!problems_.isEmpty()) {
        ShowMsg(2, ProblemsMessage(problems_, problemLimit_));
        return Outcome::Refused;
    }
    try {
        if (review_ && decide_ && !decide_())
            return Outcome::Declined;
    } catch (const KivuError& e) {
        ShowMsg(2, "Proses Export GAGAL...!\r\n" + e.message());
        return Outcome::Failed;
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
    try {
        WeeklyOrder::Record(WeeklyOrder::Step::Export, request_.periodEnd);
    } catch (const KivuError& e) {
        // The files are in place, but without the record Save Point would not know they were made.
        ShowMsg(2, "File laporan sudah ditulis, tetapi Export All tidak dapat dicatat...!\r\n" + e.message() +
                       "\r\nJalankan Export All lagi sebelum Save Point.");
        return Outcome::Failed;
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
            {request_.kodeSektorLjk, request_.kodeLjk, ReportDateText(request_.periodEnd), form.kodeForm,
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
    const QString stem = SubmissionFileStem(request_.kodeLjk, kodeForm, request_.periodEnd);
    if (stem.contains('/') || stem.contains('\\'))
        return fail(kodeForm, "Nama file tidak sah: " + stem);

    // The count heads the file, so it is read first; the snapshot of the run keeps the rows as counted.
    int n = 0;
    QStringList keyColumns;
    std::unique_ptr<ExportReview::FormRows> review;
    try {
        QSqlQuery count = dm_bpr1().Query("SELECT COUNT(*) FROM " + Tdm_bpr1::Table(namaTable));
        n = count.next() ? count.value(0).toInt() : 0;
        keyColumns = keyColumnsOf(namaTable);
        if (review_)
            review = review_->FeedRows(kodeForm, namaTable);
    } catch (const KivuError& e) {
        return fail(kodeForm, "Tabel " + namaTable + ": " + e.message());
    }

    WrittenForm form{kodeForm, n, std::make_unique<SubmissionFile>(folder_, stem)};
    SubmissionFile& file = *form.file;
    if (!file.Open())
        return fail(kodeForm, file.Error());
    if (!file.WriteLine(ToAnsi("H|" + request_.kodeSektorLjk + "|" + request_.kodeLjk + "|A|" +
                               ReportDateText(request_.periodEnd) + "|" + QString::number(n))))
        return fail(kodeForm, file.Error());
    if (observer_)
        observer_->RowsBegin(n);

    // The rows are read as the server sends them: the memory held is one row, however large the table.
    std::optional<RowStream> rows;
    try {
        rows.emplace("SELECT * FROM " + Tdm_bpr1::Table(namaTable));
    } catch (const KivuError& e) {
        return fail(kodeForm, "Tabel " + namaTable + ": " + e.message());
    }
    const DetailLineFormat format(rows->Columns(), RulesOfTable(namaTable));
    QList<int> keyAt;
    for (const QString& column : keyColumns)
        for (int c = 0; c < rows->Columns().size(); ++c)
            if (rows->Columns()[c].name == column)
                keyAt << c;
    // Keys that differ in the table can meet once stripped for the file: their hashes are kept (8 bytes a row)
    // and only hashes that meet cost an exact query.
    const TableRules rules = RulesOfTable(namaTable);
    QList<bool> keyStripped;
    for (const int at : keyAt)
        keyStripped << (rules.ruleOf(rows->Columns()[at].name) == ColumnRule::StripCode);
    const bool anyStripped = keyStripped.contains(true);
    std::vector<quint64> keyHashes;
    if (anyStripped)
        keyHashes.reserve(size_t(n));
    QByteArray key;
    if (review) {
        QList<QString> names;
        for (const RowStream::Column& c : rows->Columns())
            names << c.name;
        if (!review->Bind(names))
            review.reset(); // the review reads the form itself
    }
    QByteArray line;
    line.reserve(4096); // grows further only for a longer row
    QList<QPair<int, QString>> found;
    int number = 0;
    while (rows->Next()) {
        ++number;
        line.resize(0);
        found.clear();
        // Each value is checked as it will stand in the file; once one is bad, the rest is only checked.
        format.Append(*rows, line, found);
        for (const auto& [column, problem] : found) {
            QStringList shownKey;
            for (const int at : keyAt)
                shownKey << format.ColumnName(at) + "=" + ShownValue(format.Value(*rows, at));
            problems_ << "Form " + kodeForm + " (" + namaTable + "), " +
                             (shownKey.isEmpty() ? "baris ke-" + QString::number(number) : shownKey.join(", ")) +
                             ", kolom " + format.ColumnName(column) + ": " + problem;
        }
        if (problems_.isEmpty() && !file.WriteLine(line))
            return fail(kodeForm, file.Error());
        if (anyStripped)
            keyHashes.push_back(writtenKeyHash(*rows, keyAt, keyStripped, key));
        if (review)
            review->Check(*rows);
        if (observer_)
            observer_->RowWritten(number);
        CurrentPrompter().ProcessEvents();
    }
    // A table that keeps no snapshot (not InnoDB) can change between the count and the rows.
    if (number != n)
        return fail(kodeForm, QString("Isi tabel %1 berubah selama export (%2 baris dihitung, %3 baris dibaca); "
                                      "jalankan Export All lagi.")
                                  .arg(namaTable)
                                  .arg(n)
                                  .arg(number));
    std::sort(keyHashes.begin(), keyHashes.end());
    if (std::adjacent_find(keyHashes.begin(), keyHashes.end()) != keyHashes.end()) {
        try {
            for (const QString& twins : writtenTwins(namaTable, keyColumns))
                problems_ << "Form " + kodeForm + " (" + namaTable + "), " + twins;
        } catch (const KivuError& e) {
            return fail(kodeForm, "Tabel " + namaTable + ": " + e.message());
        }
    }
    if (review)
        review->End();
    if (problems_.isEmpty() && !file.Finish())
        return fail(kodeForm, file.Error());
    if (observer_)
        observer_->FormEnd(index, n);
    written.push_back(std::move(form));
    return true;
}

QStringList SubmissionExport::writtenTwins(const QString& namaTable, const QStringList& keyColumns) {
    const TableRules rules = RulesOfTable(namaTable);
    QStringList written;
    QStringList shown;
    bool stripped = false;
    for (const QString& k : keyColumns) {
        const QString column = Tdm_bpr1::Ident(k);
        const bool strip = rules.ruleOf(k) == ColumnRule::StripCode;
        stripped = stripped || strip;
        written << (strip ? "CAST(" + StripCodeSql(column) + " AS BINARY)" : column);
        shown << "'" + k + "=', " + column;
    }
    if (!stripped) // the table's unique key keeps every other key apart in the file too
        return {};
    QSqlQuery q = dm_bpr1().Query("SELECT GROUP_CONCAT(CONCAT(" + shown.join(", ', ', ") + ") ORDER BY " +
                                  Tdm_bpr1::Ident(keyColumns.first()) + " SEPARATOR ' dan '), MIN(" +
                                  written.join("), MIN(") + ") FROM " + Tdm_bpr1::Table(namaTable) + " GROUP BY " +
                                  written.join(", ") + " HAVING COUNT(*) > 1");
    QStringList twins;
    while (q.next()) {
        QStringList key;
        for (int i = 1; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            key << (v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString());
        }
        twins << q.value(0).toString() + ": kunci yang sama di file (" + key.join(", ") +
                     "), dua baris untuk satu rekening";
    }
    return twins;
}

QStringList SubmissionExport::keyColumnsOf(const QString& namaTable) {
    // The table's first unique key, the primary key when it has one.
    QSqlQuery q = dm_bpr1().Query(
        "SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ? AND "
        "TABLE_NAME = ? AND NON_UNIQUE = 0 ORDER BY INDEX_NAME = 'PRIMARY' DESC, INDEX_NAME, SEQ_IN_INDEX",
        {SessionDatabase, namaTable});
    QString index;
    QStringList keyColumns;
    while (q.next()) {
        if (index.isEmpty())
            index = q.value(0).toString();
        if (q.value(0).toString() == index)
            keyColumns << q.value(1).toString();
    }
    return keyColumns;
}

} // namespace kivu
