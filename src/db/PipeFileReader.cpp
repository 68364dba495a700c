/*
 * Reads a file through one descriptor in blocks of up to 1 MiB, cuts them into lines and hashes
 * the bytes with SHA-256 on the way. Next takes lines from the current block and calls fill once
 * at_ reaches size_; fill hashes what it read before Next looks at it, so the digest also covers
 * line ends and the parts of long lines that are dropped. Position, line number and hash belong
 * together, and Rewind resets them all.
 */
#include "db/PipeFileReader.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivu {

namespace {

constexpr size_t kBlock = 1 << 20;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString reasonOf(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "folder";
    if (S_ISFIFO(mode))
        return "FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "perangkat (device)";
    if (S_ISSOCK(mode))
        return "socket";
    return "jenis lain";
}

} // namespace

struct PipeFileReader::Hash {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    Hash() { reset(); }
    ~Hash() { EVP_MD_CTX_free(ctx); }
    void reset() {
        if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1)
            throw FileError("SHA-256 tidak tersedia.");
    }
};

PipeFileReader::PipeFileReader(const QString& path) : path_(path), hash_(std::make_unique<Hash>()) {
    // Non-blocking, so that opening a FIFO cannot wait for a writer; the type is checked before any read.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a symbolic link.
        if (err == ELOOP)
            throw FileError("File tidak dapat dibaca karena berupa tautan simbolik: " + native(path));
        throw FileError("File tidak dapat dibuka: " + native(path) + "\r\n" + reasonOf(err));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A constructor that throws gets no destructor call, so the descriptor must be closed
        // here.
        const QString kind = kindOf(st.st_mode);
        ::close(fd_);
        fd_ = -1;
        throw FileError("File tidak dapat dibaca karena bukan file biasa (" + kind + "): " + native(path));
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

PipeFileReader::~PipeFileReader() {
    if (fd_ >= 0)
        ::close(fd_);
}

void PipeFileReader::Rewind() {
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        throw FileError("File tidak dapat dibaca: " + native(path_) + "\r\n" + reasonOf(errno));
    // Equal at_ and size_ mean an empty block, so the following Next reads from the file again.
    at_ = size_ = 0;
    skipLf_ = eof_ = false;
    lineNumber_ = 0;
    hash_->reset();
}

QByteArray PipeFileReader::Digest() const {
    // Finished on a copy: reading may go on.
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool ok = copy && EVP_MD_CTX_copy_ex(copy, hash_->ctx) == 1 && EVP_DigestFinal_ex(copy, md, &size) == 1;
    EVP_MD_CTX_free(copy);
    if (!ok)
        throw FileError("SHA-256 tidak tersedia.");
    return QByteArray(reinterpret_cast<const char*>(md), int(size));
}

// Overwrites the block, so call it only once at_ has reached size_, or bytes not yet taken are
// lost. After the end of the file it returns false without reading until Rewind clears eof_.
bool PipeFileReader::fill() {
    if (eof_)
        return false;
    // Not zero-filled: a small file touches only the pages it is read into.
    if (!block_)
        block_.reset(new char[kBlock]);
    ssize_t n;
    do
        n = ::read(fd_, block_.get(), kBlock);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw FileError("File tidak dapat dibaca: " + native(path_) + "\r\n" + reasonOf(errno));
    at_ = 0;
    size_ = n;
    if (n == 0) {
        eof_ = true;
        return false;
    }
    if (EVP_DigestUpdate(hash_->ctx, block_.get(), size_t(n)) != 1)
        throw FileError("File tidak dapat dibaca: " + native(path_) + " (SHA-256)");
    return true;
}

bool PipeFileReader::Next(QByteArray& line, bool& cut) {
    line.resize(0);
    cut = false;
    bool any = false;
    for (;;) {
        // A last line without a line end is still returned and counted; a file ending in LF gives
        // no extra empty line.
        if (at_ == size_ && !fill()) {
            if (any)
                ++lineNumber_;
            return any;
        }
        const char* d = block_.get() + at_;
        const size_t n = size_t(size_ - at_);
        if (skipLf_) {
            skipLf_ = false;
            if (*d == '\n') {
                ++at_;
                continue;
            }
        }
        // Most files end their lines with CR LF: look for the LF, then for a CR before it.
        const auto* lf = static_cast<const char*>(std::memchr(d, '\n', n));
        const size_t upTo = lf ? size_t(lf - d) : n;
        // The search stops at the LF, so a CR of a later line is not found. For "ab\r\ncd" take is
        // 2, at_ moves to 3, and skipLf_ makes the next call drop the LF, even when it opens a new
        // block.
        const auto* cr = static_cast<const char*>(std::memchr(d, '\r', upTo));
        const char* end = cr ? cr : lf;
        const size_t take = end ? size_t(end - d) : n;
        // Past kMaxLine the bytes are dropped but still scanned for the line end, so the next call
        // starts on the next line.
        const qsizetype room = kMaxLine - line.size();
        if (qsizetype(take) > room) {
            line.append(d, room);
            cut = true;
        } else {
            line.append(d, qsizetype(take));
        }
        any = true;
        if (!end) {
            at_ = size_;
            continue;
        }
        at_ += qsizetype(take) + 1;
        skipLf_ = *end == '\r';
        ++lineNumber_;
        return true;
    }
}

} // namespace kivu
