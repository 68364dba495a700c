/*
 * Answers whether a newer program version is recorded in the database, as text ready to show plus
 * a message kind. Look reads the recorded version, compares it with the running one and ends with
 * where updates come from. A failed read is turned into the answer built by Unreachable, so a
 * KivuError from the query does not reach the caller.
 */
#include "login/logic/UpdateCheck.h"

#include "core/Errors.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

namespace kivu {

namespace {
// Only the web host decides whether the source counts as configured; a blank file name is still
// put into the sentence.
QString whereFrom(const QString& webHost, const QString& fileSetup) {
    if (IsBlank(webHost))
        return "Alamat update belum diatur (Nama Domain Update di Program Setting).";
    return "Update diambil dari " + webHost.trimmed() + ", file " + fileSetup.trimmed() + ".";
}
} // namespace

UpdateCheck::Answer UpdateCheck::Look(const QString& programVersion, const QString& webHost, const QString& fileSetup) {
    Answer a;
    QString last;
    try {
        // Read without creating: asking must not store a default the version rule would then compare with.
        last = dm_bpr1()
                   .QueryScalar("SELECT `value` FROM " + Tdm_bpr1::Table("parameter") + " WHERE id = ?",
                                {QStringLiteral("LAST_VERSION_KIVU")})
                   .trimmed();
    } catch (const KivuError& e) {
        return Unreachable(e.clerkText());
    }
    QStringList lines{"Versi program ini: " + programVersion};
    // A missing or blank version counts as nothing to install, and the answer keeps its initial
    // kind.
    if (last.isEmpty()) {
        lines << "Versi terbaru belum tercatat di database."
              << "Tidak ada update yang perlu dipasang.";
    } else if (QString::compare(programVersion, last, Qt::CaseSensitive) < 0) {
        // Kind 2 marks the answers that need attention: an outdated program here, for example
        // "1.0.2" against a recorded "1.0.3", and a failed lookup in Unreachable.
        a.kind = 2;
        lines << "Versi terbaru di database: " + last << "Harap Update System ke Versi " + last + "...!";
    } else {
        lines << "Versi terbaru di database: " + last << "Program sudah versi terbaru.";
    }
    lines << whereFrom(webHost, fileSetup);
    a.text = lines.join("\r\n");
    return a;
}

// The reason is optional: a blank one leaves just the two fixed lines.
UpdateCheck::Answer UpdateCheck::Unreachable(const QString& reason) {
    Answer a;
    a.kind = 2;
    a.text = "Maaf, tidak dapat terhubung ke database !\r\nUpdate tidak dapat diperiksa.";
    if (!IsBlank(reason))
        a.text += "\r\n" + reason.trimmed();
    return a;
}

} // namespace kivu
