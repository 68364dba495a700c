#include "console/logic/SubmissionExport.h"

#include "console/logic/KodeFormRegistry.h"
#include "console/logic/SubmissionFormat.h"
#include "core/Prompter.h"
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

// One line and CR LF; flushed at once so the file on disk always holds every line written so far.
bool writeLine(QFile& file, const QByteArray& line) {
    const QByteArray bytes = line + "\r\n";
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

SubmissionExport::SubmissionExport(const ExportRequest& request, ExportObserver* observer)
    : request_(request), observer_(observer) {}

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

SubmissionExport::Outcome SubmissionExport::Run(const QString& initialFolder) {
    folder_.clear();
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
    for (int i = 0; i < registry.size(); ++i) {
        bool ok = false;
        try {
            ok = writeForm(i, registry[i].kodeForm, registry[i].namaTable);
        } catch (const KivuError& e) {
            ok = fail(registry[i].kodeForm, e.message());
        }
        if (!ok)
            return Outcome::Failed;
        CurrentPrompter().ProcessEvents();
    }
    ShowMsg(1, DoneMessage());
    return Outcome::Complete;
}

bool SubmissionExport::writeForm(int index, const QString& kodeForm, const QString& namaTable) {
    if (observer_)
        observer_->FormBegin(index, kodeForm, namaTable);
    if (!Tdm_bpr1::IsIdent(namaTable))
        return fail(kodeForm, "Nama tabel tidak sah: " + namaTable);
    const QString stem = SubmissionFileStem(request_.kodeLjk, kodeForm, request_.perTgl);
    if (stem.contains('/') || stem.contains('\\'))
        return fail(kodeForm, "Nama file tidak sah: " + stem);
    const QDir dir(folder_);
    const QString txtPath = dir.filePath(stem + ".txt");
    const QString readyPath = dir.filePath(stem + ".ready");
    for (const QString& path : {txtPath, readyPath, dir.filePath("iphist.dat")}) {
        if (QFile::exists(path) && !QFile::remove(path))
            return fail(kodeForm, "File tidak dapat dihapus: " + native(path));
    }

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
    const QString periode = ReportDateText(request_.perTgl);

    // A header row already there keeps its first count; only its flag is set again.
    if (!dm_bpr1().ExecSql(
            "INSERT INTO " + Tdm_bpr1::Table("kivu_header") +
                " (flag_header, kode_jenis_ljk, sandi_bpr, type_data, periode_data, kode_form_laporan, "
                "jumlah_data) VALUES ('H', ?, ?, 'A', ?, ?, ?) ON DUPLICATE KEY UPDATE flag_header = 'H'",
            {request_.kodeSektorLjk, request_.kodeLjk, periode, kodeForm, n})) {
        ShowMsg(2, "Proses Header Form " + kodeForm + " GAGAL...!\r\n" + dm_bpr1().LastExecError());
        return false;
    }

    QFile txt(txtPath), ready(readyPath);
    if (!txt.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(kodeForm, "File tidak dapat ditulis: " + native(txtPath));
    if (!ready.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(kodeForm, "File tidak dapat ditulis: " + native(readyPath));
    auto append = [&](const QString& line) {
        const QByteArray bytes = ToAnsi(line);
        if (!writeLine(txt, bytes))
            return fail(kodeForm, "File tidak dapat ditulis: " + native(txtPath));
        if (!writeLine(ready, bytes))
            return fail(kodeForm, "File tidak dapat ditulis: " + native(readyPath));
        return true;
    };

    if (!append("H|" + request_.kodeSektorLjk + "|" + request_.kodeLjk + "|A|" + periode + "|" + QString::number(n)))
        return false;
    if (observer_)
        observer_->RowsBegin(n);
    const TableRules rules = RulesOfTable(namaTable);
    int written = 0;
    while (rows.next()) {
        if (!append(DetailLine(rows.record(), rules)))
            return false;
        if (observer_)
            observer_->RowWritten(++written);
        CurrentPrompter().ProcessEvents();
    }
    if (observer_)
        observer_->FormEnd(index, n);
    return true;
}
