#include "console/logic/SubmissionFile.h"

#include "core/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kivu {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Lines are written in blocks of this size: the temporary name guards against a partial file, so a write (or a
// flush) per line would protect nothing more.
constexpr qsizetype kBlock = 1 << 18;

QString reasonOf(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

SubmissionFile::SubmissionFile(const QString& folder, const QString& stem) {
    const QDir dir(folder);
    txtPath_ = dir.filePath(stem + ".txt");
    readyPath_ = dir.filePath(stem + ".ready");
    // Unique per run as well as per form: a run never opens or removes another run's temporary files.
    const QString run =
        QString(".%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
    txt_.setFileName(txtPath_ + run + kTempSuffix);
    ready_.setFileName(readyPath_ + run + kTempSuffix);
}

int SubmissionFile::RemoveLeftTemporaries(const QString& folder) {
    // Exactly the names a run gives its temporary files: "<stem>.txt.<pid>-<16 hex>.part" and the ".ready" twin.
    static const QRegularExpression name(R"(^.+\.(txt|ready)\.[0-9]+-[0-9a-f]{16}\.part$)");
    const QDir dir(folder);
    int removed = 0;
    for (const QString& entry :
         dir.entryList({QString("*") + kTempSuffix}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!name.match(entry).hasMatch())
            continue;
        struct stat st {};
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

SubmissionFile::~SubmissionFile() {
    Discard();
}

void SubmissionFile::Discard() {
    if (committed_)
        return;
    txt_.close();
    ready_.close();
    QFile::remove(txt_.fileName());
    QFile::remove(ready_.fileName());
}

bool SubmissionFile::failed(const QString& what, const QString& path) {
    error_ = what + ": " + native(path);
    return false;
}

bool SubmissionFile::Open() {
    buffer_.reserve(kBlock + 4096);
    if (!txt_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failed("File tidak dapat ditulis (" + txt_.errorString() + ")", txt_.fileName());
    if (!ready_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failed("File tidak dapat ditulis (" + ready_.errorString() + ")", ready_.fileName());
    // Names, national IDs and account numbers: never for others, before the first line is written. The group keeps
    // what the user's umask gives a new file (0640 under 022), so an uploader of the bank's group can read them.
    for (QFile* f : {&txt_, &ready_}) {
        struct stat created {};
        if (::fstat(f->handle(), &created) != 0 || ::fchmod(f->handle(), created.st_mode & 0660) != 0)
            return failed("Hak akses file tidak dapat diatur (" + reasonOf(errno) + ")", f->fileName());
    }
    return true;
}

bool SubmissionFile::WriteLine(const QByteArray& line) {
    buffer_.append(line).append("\r\n", 2);
    return buffer_.size() < kBlock || writeBuffer();
}

bool SubmissionFile::writeBuffer() {
    for (QFile* f : {&txt_, &ready_}) {
        if (f->write(buffer_) != buffer_.size())
            return failed("File tidak dapat ditulis (" + f->errorString() + ")", f->fileName());
    }
    buffer_.resize(0); // the block's memory is kept for the next one
    return true;
}

bool SubmissionFile::Finish() {
    if (!writeBuffer())
        return false;
    for (QFile* f : {&txt_, &ready_}) {
        if (!f->flush())
            return failed("File tidak dapat ditulis (" + f->errorString() + ")", f->fileName());
        if (::fsync(f->handle()) != 0)
            return failed("File tidak dapat disimpan ke disk (" + reasonOf(errno) + ")", f->fileName());
        f->close();
        if (f->error() != QFileDevice::NoError)
            return failed("File tidak dapat ditulis (" + f->errorString() + ")", f->fileName());
    }
    return true;
}

bool SubmissionFile::Commit() {
    // No ".ready" may vouch for a ".txt" that is not its own: the old twin goes first, the new one comes last.
    for (const QString& path : {readyPath_, txtPath_}) {
        const QFileInfo old(path);
        if ((old.exists() || old.isSymLink()) && (old.isDir() || !QFile::remove(path)))
            return failed("File tidak dapat dihapus", path);
    }
    QString to;
    int err = 0;
    if (!RenameIntoPlace({{txt_.fileName(), txtPath_}, {ready_.fileName(), readyPath_}}, &to, &err))
        return failed("File tidak dapat diganti namanya (" + reasonOf(err) + ")", to);
    committed_ = true;
    return true;
}

} // namespace kivu
