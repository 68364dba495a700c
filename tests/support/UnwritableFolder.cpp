/*
 * Puts a folder into a state where writes fail, and undoes that state afterwards. The constructor
 * stores the given files while writing still works, then takes the first means the process's
 * rights allow: a tiny tmpfs, a file-size limit, removed permissions or the writer's fault point.
 * Each means sets its own flag, and the destructor goes by these flags alone to decide what to put
 * back. ok() stays false when a step fails, so a caller must test it before relying on the folder.
 */
#include "UnwritableFolder.h"

#include "core/AtomicFile.h"
#include "core/Session.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivu {

namespace {

const char* const kFiller = "filler.bin";

// flush() is part of the result because QFile buffers: a short write can succeed in memory
// although the device has no room for it.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

UnwritableFolder::UnwritableFolder(Kind kind, const QMap<QString, QByteArray>& files) {
    path_ = base_.path() + "/folder";
    QDir().mkpath(path_);
    const QByteArray mp = QFile::encodeName(path_);
    // KIVU_TEST_NO_MOUNT tries the fallbacks of machines where the tests cannot mount.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("KIVU_TEST_NO_MOUNT") &&
        ::mount("tmpfs", mp.constData(), "tmpfs", 0, "size=16k,mode=0755") == 0)
        mounted_ = true;
    // An early return leaves ok_ false, but mounted_ is already set by then, so the destructor
    // still unmounts.
    for (auto it = files.begin(); it != files.end(); ++it)
        if (!writeFile(file(it.key()), it.value()))
            return;

    if (mounted_) {
        how_ = "tmpfs";
        if (kind == Full) {
            // Fill every page that is left; then no new file can take a byte.
            const int fd = ::open(QFile::encodeName(file(kFiller)).constData(), O_WRONLY | O_CREAT, 0600);
            const QByteArray chunk(4096, 'x');
            while (fd >= 0 && ::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
            }
            // Single bytes use up what a whole chunk no longer fits into; the bound of 4096 is one
            // chunk, so the loop ends in any case.
            for (int i = 0; fd >= 0 && i < 4096 && ::write(fd, "x", 1) > 0; ++i) {
            }
            if (fd >= 0)
                ::close(fd);
            ok_ = fd >= 0;
        } else {
            ok_ = ::mount("tmpfs", mp.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16k") == 0;
        }
        return;
    }
    if (kind == Full) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays, so even an unprivileged process
        // can raise the soft one again in the destructor.
        oldLimit_ = limit.rlim_cur;
        limit.rlim_cur = 1; // a write beyond the first byte of a file fails with EFBIG
        // By default SIGXFSZ ends the process; ignored, it lets the write return its error.
        std::signal(SIGXFSZ, SIG_IGN);
        limited_ = ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        how_ = "RLIMIT_FSIZE";
        return;
    }
    if (geteuid() != 0) {
        chmodded_ = ok_ = ::chmod(mp.constData(), 0555) == 0;
        how_ = "chmod";
        return;
    }
    // Root writes through any permission: the program's writer fails at its fault point as the folder would.
    SetWriteFault(EROFS);
    faulted_ = ok_ = true;
    how_ = "fault point";
}

// The body runs before the members are destroyed, so base_ removes its directory tree only after
// the folder has become an ordinary writable one again.
UnwritableFolder::~UnwritableFolder() {
    const QByteArray mp = QFile::encodeName(path_);
    if (limited_) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(oldLimit_);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    if (faulted_)
        SetWriteFault(0);
    if (chmodded_)
        ::chmod(mp.constData(), 0755);
    // A lazy unmount succeeds even while a file in the folder is still open.
    if (mounted_)
        ::umount2(mp.constData(), MNT_DETACH);
}

QByteArray UnwritableFolder::content(const QString& name) const {
    return FileBytes(file(name));
}

// Hidden files are listed too, so a dot-file left behind by a failed write shows up.
QStringList UnwritableFolder::names() const {
    QStringList out = QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    out.removeAll(kFiller);
    return out;
}

void ForEachUnwritableFolder(const QMap<QString, QByteArray>& files,
                             const std::function<void(UnwritableFolder& folder, const std::string& how)>& check) {
    // The initialisers take the paths in force at construction; the destructor restores them also
    // when ASSERT_TRUE returns early or the check throws.
    struct PathsBack {
        QString folder = ProgramFolder;
        QString ini = IniFilePath;
        ~PathsBack() { SetProgramPaths(folder, ini); }
    } back;
    for (const UnwritableFolder::Kind kind : {UnwritableFolder::Full, UnwritableFolder::ReadOnly}) {
        SCOPED_TRACE(kind == UnwritableFolder::Full ? "full" : "read-only");
        UnwritableFolder unwritable(kind, files);
        ASSERT_TRUE(unwritable.ok()) << "kind " << kind;
        SetProgramPaths(unwritable.path(), unwritable.file("kivu.ini"));
        check(unwritable, unwritable.how().toStdString());
        SetProgramPaths(back.folder, back.ini);
    }
}

} // namespace kivu
