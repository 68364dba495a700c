#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content in one step: the bytes go to a new file beside it (mode 0600), are flushed to
// disk, and that file is renamed over the old one. On any failure the old file is left as it was, the new
// one is removed, and `error` (when given) says why. A symbolic link is followed: the file it names is
// replaced and the link stays.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
