#pragma once

#include "core/Errors.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace kivu {

// A file that is missing, not a regular file, or cannot be read.
class FileError : public KivuError {
public:
    using KivuError::KivuError;
};

// A submission file read line by line in blocks: the memory held is one block and one line, whatever the file's
// size. Only a regular file is opened, never through a symbolic link, and its type is checked on the opened
// handle, so a FIFO, a device, a folder or a link swapped in after a check is refused before anything is read.
// CR LF, LF and CR all end a line.
class PipeFileReader {
public:
    // Longer lines are cut to this length and reported as cut; no report row comes near it.
    static constexpr qsizetype kMaxLine = 64 * 1024;

    // Raises FileError naming the file.
    explicit PipeFileReader(const QString& path);
    ~PipeFileReader();
    PipeFileReader(const PipeFileReader&) = delete;
    PipeFileReader& operator=(const PipeFileReader&) = delete;

    // The next line without its end; false after the last one. `cut` tells that the line was longer than kMaxLine.
    // Raises FileError when the file cannot be read.
    bool Next(QByteArray& line, bool& cut);
    // Line number (from 1) of the line Next returned last.
    qint64 LineNumber() const { return lineNumber_; }
    // Back to the first line, on the same opened file.
    void Rewind();
    // SHA-256 of every byte read since the last Rewind (complete once Next has returned false).
    QByteArray Digest() const;

    const QString& Path() const { return path_; }

private:
    bool fill();

    QString path_;
    int fd_ = -1;
    std::unique_ptr<char[]> block_;
    qsizetype at_ = 0, size_ = 0;
    bool skipLf_ = false; // the last line ended with CR: a LF right after it belongs to that end
    bool eof_ = false;
    qint64 lineNumber_ = 0;
    // OpenSSL's SHA-256, several times faster than Qt's own: every file is read whole once for its checks.
    struct Hash;
    std::unique_ptr<Hash> hash_;
};

} // namespace kivu
