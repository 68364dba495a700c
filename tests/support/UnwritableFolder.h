#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace kivu {

// A folder in which no file can be written, for the tests of failed writes. It first receives `files`
// (name -> bytes), then becomes
// - Full: a 16 KB tmpfs filled to the last page (needs root with mount rights); otherwise this process's
//   file-size limit (RLIMIT_FSIZE, inherited by child processes) is set to one byte while the object lives;
// - ReadOnly: that tmpfs remounted read-only; otherwise (not root) a folder without write permission; otherwise
//   (root without mount rights) the program's file writer refuses at its fault point (SetWriteFault), which
//   covers what goes through WriteFileAtomically in this process, not a check of the folder's rights.
// KIVU_TEST_NO_MOUNT=1 in the environment skips the tmpfs, to try the fallbacks.
class UnwritableFolder {
public:
    enum Kind { Full, ReadOnly };

    UnwritableFolder(Kind kind, const QMap<QString, QByteArray>& files);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool ok() const { return ok_; }
    QString how() const { return how_; } // "tmpfs", "RLIMIT_FSIZE", "chmod" or "fault point"
    QString path() const { return path_; }
    QString file(const QString& name) const { return path_ + "/" + name; }
    QByteArray content(const QString& name) const;
    // Every name in the folder but the filler of a full tmpfs.
    QStringList names() const;

private:
    QTemporaryDir base_;
    QString path_;
    bool ok_ = false;
    bool mounted_ = false;
    bool limited_ = false;
    bool chmodded_ = false;
    bool faulted_ = false;
    QString how_;
    unsigned long long oldLimit_ = 0;
};

// Runs `check` in a full and then in a read-only folder holding `files`, with the program's folder and INI file
// ("kivu.ini" in it) moved there, and puts both paths back however the check ends. `how` names the way the folder
// was made unwritable, for the check's messages.
void ForEachUnwritableFolder(const QMap<QString, QByteArray>& files,
                             const std::function<void(UnwritableFolder& folder, const std::string& how)>& check);

// The bytes of a file (empty when it cannot be read).
QByteArray FileBytes(const QString& path);

} // namespace kivu
