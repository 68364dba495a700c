#pragma once

#include <QString>

namespace kivu {

// An exclusive lock on a folder for one run: a lock file in the folder, held with flock(2) while the run lasts and
// removed at its end. A second run that finds the lock held is told so and writes nothing; a run that was killed
// leaves at most the file, whose lock the system has already released.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Taken, Busy, Failed };
    // Failed: the lock file cannot be made (Error() says why).
    Result TryLock(const QString& folder, const QString& fileName);
    void Release();

    QString Error() const { return error_; }

private:
    int fd_ = -1;
    QString path_;
    QString error_;
};

} // namespace kivu
