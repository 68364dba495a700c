/*
 * Encrypts short texts to hexadecimal and back with OpenSSL. Both directions go through run, which
 * derives the key and IV from the shared pass phrase and the salt. EncryptText puts the salt
 * before the cipher text and TryDecryptText splits it off again. Text encrypted under one pass
 * phrase cannot be read after SetCipherPassPhrase has set another.
 */
#include "core/Cipher.h"

#include "core/TextUtils.h"

#include <QByteArray>
#include <QStringDecoder>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace kivu {

namespace {

// These sizes and the iteration count are part of the stored format: changing one makes existing
// cipher texts unreadable.
constexpr int kSaltSize = 8;
constexpr int kKeySize = 32;
constexpr int kIvSize = 16;
constexpr int kIterations = 10000;

QString& passPhrase() {
    static QString phrase = QStringLiteral(KIVU_CIPHER_PASSPHRASE);
    return phrase;
}

// One derivation gives 48 bytes: the first 32 are the key, the next 16 the IV. The IV follows from
// the salt, so it is not stored.
bool deriveKey(const QByteArray& salt, unsigned char* key, unsigned char* iv) {
    unsigned char out[kKeySize + kIvSize];
    const QByteArray phrase = passPhrase().toUtf8();
    if (PKCS5_PBKDF2_HMAC(phrase.constData(), int(phrase.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), kIterations, EVP_sha256(), sizeof out, out) != 1)
        return false;
    std::copy(out, out + kKeySize, key);
    std::copy(out + kKeySize, out + kKeySize + kIvSize, iv);
    return true;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Empty output means failure. Encryption cannot give it otherwise, since padding adds 1 to 16
// bytes.
QByteArray run(bool encrypt, const QByteArray& input, const QByteArray& salt) {
    unsigned char key[kKeySize], iv[kIvSize];
    if (!deriveKey(salt, key, iv))
        return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return {};
    // Padding adds at most one block: 20 bytes of input become 32, within the 36 reserved.
    QByteArray out(input.size() + kIvSize, Qt::Uninitialized);
    int bodyLength = 0, tailLength = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &bodyLength, reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + bodyLength, &tailLength) != 1)
        return {};
    out.resize(bodyLength + tailLength);
    return out;
}

} // namespace

QString CipherPassPhrase() {
    return passPhrase();
}

void SetCipherPassPhrase(const QString& phrase) {
    passPhrase() = phrase;
}

QString EncryptText(const QString& text) {
    if (IsBlank(text))
        return text;
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltSize) != 1)
        return {};
    const QByteArray cipher = run(true, text.toUtf8(), salt);
    if (cipher.isEmpty())
        return {};
    // A text of 5 bytes gives 8 of salt and 16 of cipher text, so 48 hexadecimal digits.
    return QString::fromLatin1((salt + cipher).toHex().toUpper());
}

QString DecryptText(const QString& hex) {
    QString plain;
    TryDecryptText(hex, plain);
    return plain;
}

bool TryDecryptText(const QString& hex, QString& plain) {
    plain.clear();
    if (IsBlank(hex)) {
        plain = hex;
        return true;
    }
    // fromHex skips characters that are no hexadecimal digits, so foreign text gives no error here
    // and is left to the checks below.
    const QByteArray raw = QByteArray::fromHex(hex.trimmed().toLatin1());
    // With no more than the salt there is nothing to decipher.
    if (raw.size() <= kSaltSize)
        return false;
    const QByteArray bytes = run(false, raw.mid(kSaltSize), raw.left(kSaltSize));
    // A wrong key passes the padding check now and then; its output is then no valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Empty bytes can only mean failure, because EncryptText returns blank text without encrypting
    // it.
    if (bytes.isEmpty() || utf8.hasError())
        return false;
    plain = text;
    return true;
}

} // namespace kivu
