#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace kivu {

// Replaces a file's content in one step: the bytes go to a new file beside it (mode 0600), are flushed to
// disk, and that file is renamed over the old one. On any failure the old file is left as it was, the new
// one is removed, and `error` (when given) says why. A symbolic link is followed: the file it names is
// replaced and the link stays.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Fault point for the tests of failed writes on any machine (no mount needed): while it holds an error number,
// every WriteFileAtomically of this process fails as a read-only folder (EROFS, EACCES, EPERM: the temporary
// file cannot be made) or a full disk (anything else: its bytes cannot be written) would. 0 turns it off.
void SetWriteFault(int err);

// Puts finished files in place: renames each `from` to its `to` in the order given (within one file system), then
// makes the new names durable by syncing the folder of the last. Stops at the first rename that fails: false, with
// the name it was to get in `failedName` and the system's error number in `err` (when given); the files already
// renamed stay renamed and the folder is not synced.
bool RenameIntoPlace(const QList<std::pair<QString, QString>>& moves, QString* failedName = nullptr,
                     int* err = nullptr);

} // namespace kivu
