/*
 * Replaces files so that a reader finds either the old content or the new, never a part of it.
 * WriteFileAtomically fills and syncs a temporary file, then hands it to RenameIntoPlace, which
 * can also be called directly for a batch of finished files. The helpers leave the cause of a
 * failure in errno, which has to be read before any other system call.
 */
#include "core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivu {

namespace {

// Atomic, so it can be set while another thread is writing.
std::atomic<int> injectedFault{0};

// Splits the injected errors: these fail when the temporary file is made, the others when its
// bytes are written.
bool refusesNewFiles(int err) {
    return err == EROFS || err == EACCES || err == EPERM;
}

QString reasonOf(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// The result is false in every case, so callers can return it directly.
bool fail(QString* error, const QString& what, int err) {
    if (error)
        *error = what + ": " + reasonOf(err);
    return false;
}

// write may take fewer bytes than asked: of 10000 it may take 4096, and the loop goes on with the
// other 5904. An interrupted call is repeated.
bool writeAll(int fd, const QByteArray& bytes) {
    if (const int err = injectedFault; err != 0 && !refusesNewFiles(err)) {
        errno = err;
        return false;
    }
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Makes the folder's entries (new names after a rename) durable.
void syncFolder(const QString& folder) {
    // A failure here is not reported, because the renames have already taken effect.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void SetWriteFault(int err) {
    injectedFault = err;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QFileInfo info(path);
    // rename would replace the link itself, so the target is resolved first and the temporary file
    // is made in the target's folder.
    if (info.isSymLink() && !info.symLinkTarget().isEmpty())
        info = QFileInfo(info.symLinkTarget());
    const QString target = info.absoluteFilePath();
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // A hidden name beside the target, so the rename stays within one file system.
    QByteArray temp = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int injected = injectedFault;
    if (refusesNewFiles(injected))
        errno = injected;
    const int fd = refusesNewFiles(injected) ? -1 : ::mkstemp(temp.data()); // created with mode 0600
    if (fd < 0)
        return fail(error, "tidak dapat membuat berkas sementara di " + info.absolutePath(), errno);
    auto abandon = [&](const QString& what) {
        // Saved first, since close and unlink may change errno.
        const int err = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(error, what, err);
    };
    // The umask can take bits away when a file is created; this sets the mode exactly.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return abandon("tidak dapat mengatur hak akses berkas sementara");
    if (!writeAll(fd, bytes))
        return abandon("tidak dapat menulis " + target);
    // Must come before the rename, or a crash could leave the final name on incomplete content.
    if (::fsync(fd) != 0)
        return abandon("tidak dapat menyimpan " + target + " ke disk");
    // abandon would close the descriptor a second time, so this failure cleans up by itself.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(error, "tidak dapat menutup berkas sementara", err);
    }
    if (int err = 0; !RenameIntoPlace({{QFile::decodeName(temp), target}}, nullptr, &err)) {
        ::unlink(temp.constData());
        return fail(error, "tidak dapat mengganti " + target, err);
    }
    return true;
}

bool RenameIntoPlace(const QList<std::pair<QString, QString>>& moves, QString* failedName, int* err) {
    for (const auto& [from, to] : moves) {
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
            if (err)
                *err = errno;
            if (failedName)
                *failedName = to;
            return false;
        }
    }
    // The renames themselves reach the disk with the folder's entries.
    if (!moves.isEmpty())
        syncFolder(QFileInfo(moves.last().second).absolutePath());
    return true;
}

} // namespace kivu
