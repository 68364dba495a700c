/*
 * Prints the recorded changes of one form on standard output, one line per entry, either
 * tab-separated or as JSON. The options are checked and turned into a filter first, so a mistake
 * in them ends the command before any login. The entries are then read and printed inside
 * RunLoggedIn.
 */
#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/RowHistory.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace kivu {

namespace {

// A database NULL stays a JSON null, distinct from an empty string. Other values become strings,
// so a number 5 comes out as "5".
QJsonValue jsonOf(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// QJsonObject keeps its keys sorted, so "aksi" comes first whatever the order of the assignments.
// The compact form escapes line breaks inside values, which keeps one entry on one line.
QString json(const CatalogForm& f, const HistoryEntry& e) {
    QJsonObject o;
    o["waktu"] = e.waktu.toString("yyyy-MM-dd HH:mm:ss");
    o["user"] = e.user;
    o["workstation"] = e.workstation;
    o["tgl_laporan"] = e.periodEnd.isValid() ? QJsonValue(e.periodEnd.toString(Qt::ISODate)) : QJsonValue();
    o["form"] = f.code;
    o["kode_form"] = e.kodeForm;
    o["aksi"] = e.aksi;
    o["kunci"] = e.kunci.isNull() ? QJsonValue() : QJsonValue(e.kunci);
    o["kolom"] = e.kolom.isNull() ? QJsonValue() : QJsonValue(e.kolom);
    o["nilai_lama"] = jsonOf(e.nilaiLama);
    o["nilai_baru"] = jsonOf(e.nilaiBaru);
    // The counts are JSON numbers, unlike the old and new values; the null test keeps a missing
    // count from turning into 0.
    o["jumlah_sebelum"] = e.jumlahSebelum.isNull() ? QJsonValue() : QJsonValue(e.jumlahSebelum.toLongLong());
    o["jumlah_sesudah"] = e.jumlahSesudah.isNull() ? QJsonValue() : QJsonValue(e.jumlahSesudah.toLongLong());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// kivu-cli history: a form's (or one row's) history, newest first, as the Riwayat window shows it.
int RunHistoryCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() + QStringList{"form", "key", "since"}, {"json"});
    if (!o.error.isEmpty())
        return UsageError(o.error, CommandUsage("history"));
    if (!o.has("form"))
        return UsageError("sebutkan --form KODE", CommandUsage("history"));
    const CatalogForm* form = FindForm(o.value("form"));
    // A form in the catalogue without a descriptor is refused too, because the plain output below
    // dereferences it.
    if (!form || !form->descriptor)
        return UsageError("kode form tidak dikenal: " + o.value("form"), CommandUsage("history"));
    HistoryFilter filter;
    filter.kodeForm = form->kodeForm;
    filter.kunci = o.value("key");
    if (o.has("since")) {
        filter.since = ParseDateOption(o.value("since"));
        if (!filter.since.isValid())
            return UsageError("tanggal --since tidak sah (YYYY-MM-DD): " + o.value("since"), CommandUsage("history"));
    }
    const bool asJson = o.has("json");
    return RunLoggedIn(o, [&] {
        for (const HistoryEntry& e : ChangeHistory::Read(filter)) {
            const QString line = asJson ? json(*form, e) : RowHistory::Shown(*form->descriptor, e).join('\t');
            std::printf("%s\n", line.toUtf8().constData());
        }
        return CliOk;
    });
}

} // namespace kivu
