#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kivu {

// One form's submission file and its ".ready" twin, written under temporary names in the chosen folder and put in
// place only when complete, so the folder never holds a partial submission file:
//   SubmissionFile file(folder, stem);  // stem "01020101.602317.0000.20261211"
//   file.Open();                        // "<stem>.txt.<run>.part" and "<stem>.ready.<run>.part", mode 0600
//   file.WriteLine(bytes) ...           // every line goes to the ".txt" and then to the ".ready"
//   file.Finish();                      // written out, synced to disk once, closed
//   file.Commit();                      // old pair removed (".ready" first), ".txt" then ".ready" renamed into place
// Each step returns false on failure with Error() naming the file; until Commit has succeeded, destroying the
// object (or Discard) removes both temporary files.
class SubmissionFile {
public:
    static constexpr const char* kTempSuffix = ".part";

    SubmissionFile(const QString& folder, const QString& stem);
    // Removes the temporary files that other runs left in the folder (a run killed before it could); only while
    // holding the folder's export lock, when no other run can be writing there. Returns how many were removed.
    static int RemoveLeftTemporaries(const QString& folder);
    ~SubmissionFile();
    SubmissionFile(const SubmissionFile&) = delete;
    SubmissionFile& operator=(const SubmissionFile&) = delete;

    bool Open();
    // The line and CR LF, to both files. Lines are gathered and written in large blocks; Finish writes the rest.
    bool WriteLine(const QByteArray& line);
    bool Finish();
    bool Commit();
    void Discard();

    QString Error() const { return error_; }
    QString TxtPath() const { return txtPath_; }
    QString ReadyPath() const { return readyPath_; }

private:
    bool failed(const QString& what, const QString& path);
    bool writeBuffer();

    QString txtPath_, readyPath_;
    QFile txt_, ready_;
    QByteArray buffer_;
    bool committed_ = false;
    QString error_;
};

} // namespace kivu
