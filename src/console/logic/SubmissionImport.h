#pragma once

#include "console/logic/SubmissionExport.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kivu {

// The console's values that name the submission files.
struct ImportRequest {
    QString kodeLjk;
    QDate periodEnd;
};

// What Import All changed in one report table.
struct ImportedForm {
    QString kodeForm;
    QString namaTable;
    int rows = 0;    // rows the table holds from the file
    int refused = 0; // lines of that file the table refused (logged in vant_logbin)
};

// Import All: replaces the content of every report table whose submission file of the report date is in
// the folder. Every file is opened (a regular file only, never through a link), then read whole and its detail
// lines counted against its header before anything changes; all tables then change in one transaction while the
// files are read a second time, so no file is ever held in memory. A missing ".ready", a file that is no regular
// file or is shorter or longer than its header says, a refused DELETE or a lost connection leaves every table as
// it was.
class SubmissionImport {
public:
    enum class Outcome { Complete, CompleteWithRefusals, Declined, Failed };

    explicit SubmissionImport(const ImportRequest& request, ExportObserver* observer = nullptr);

    // The whole action: confirmation, folder choice (offered at initialFolder), loading.
    Outcome Run(const QString& initialFolder);
    // Loads the files of the folder; the outcome is told to the user.
    Outcome LoadAll(const QString& folder);

    // The folder chosen by the last Run; empty when none was chosen.
    QString Folder() const { return folder_; }
    // The tables changed by the last complete run, in registry order.
    const QList<ImportedForm>& Forms() const { return forms_; }

    static QString RefusedLinesMessage(const QList<ImportedForm>& forms);
    // Why Save Point stays off after an Import All that did not load the whole week.
    static QString SaveStaysOffMessage();
    // A complete run that found no file for some registered forms.
    static QString PartialMessage(const QStringList& absentForms);

private:
    Outcome fail(const QString& kodeForm, const QString& detail);

    ImportRequest request_;
    ExportObserver* observer_;
    QString folder_;
    QList<ImportedForm> forms_;
};

} // namespace kivu
