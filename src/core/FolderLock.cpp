#include "core/FolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivu {

FolderLock::Result FolderLock::TryLock(const QString& folder, const QString& fileName) {
    Release();
    const QString path = QDir(folder).filePath(fileName);
    const QByteArray name = QFile::encodeName(path);
    // The run that held the lock may remove the file between our open and our flock: then the lock we got is on a
    // file nobody else can find, and we try again on the new one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error_ = QDir::toNativeSeparators(path) + ": " + QString::fromLocal8Bit(std::strerror(errno));
            return Result::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                return Result::Busy;
            error_ = QDir::toNativeSeparators(path) + ": " + QString::fromLocal8Bit(std::strerror(err));
            return Result::Failed;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = path;
            return Result::Taken;
        }
        ::close(fd);
    }
    error_ = QDir::toNativeSeparators(path) + ": berubah terus-menerus";
    return Result::Failed;
}

void FolderLock::Release() {
    if (fd_ < 0)
        return;
    // Removed while still held, so no later run can lock this file once we let go.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace kivu
