#pragma once

#include <QString>

namespace kivu {

// Cipher of the stored database credentials: AES-256-CBC, key and IV derived from the pass phrase
// with PBKDF2-HMAC-SHA256 and a random salt; the result is hexadecimal text (salt then cipher text).
// Blank text passes through unchanged both ways. DecryptText of text it cannot decipher gives empty text.
QString EncryptText(const QString& text);
QString DecryptText(const QString& hex);
// As DecryptText, but says whether the text could be deciphered (false for another key, damaged or foreign text).
// Blank text passes through and counts as deciphered.
bool TryDecryptText(const QString& hex, QString& plain);

// The build's pass phrase (default "tumelo"); tests may replace it.
QString CipherPassPhrase();
void SetCipherPassPhrase(const QString& passPhrase);

} // namespace kivu
