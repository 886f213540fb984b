/*
 * Wraps libsodium's password hashing: hashPassword makes a self-contained stored string and
 * passwordMatches checks a typed text against it, each first making sure the library is
 * initialised once.
 */
#include "data/password_hash.h"

#include "common/app_error.h"

#include <sodium.h>

namespace ravaru {

namespace {

void initialiseSodium() {
    // The static initialiser runs sodium_init once per process and keeps its result, so a failed
    // start throws on every later call too.
    static const int ready = sodium_init();
    if (ready < 0)
        throw AppError(QStringLiteral("A jelszavak titkosítása nem indítható el ezen a gépen."));
}

} // namespace

QString hashPassword(const QString& password) {
    if (password.isEmpty())
        return {};
    initialiseSodium();
    const QByteArray bytes = password.toUtf8();
    // The library writes a NUL-terminated ASCII string into this buffer, which fromLatin1 then
    // reads whole.
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AppError(QStringLiteral("A jelszó titkosításához nincs elég memória."));
    return QString::fromLatin1(stored);
}

bool passwordMatches(const QString& stored, const QString& typed) {
    // A text without the hash prefix, such as a password kept as typed, never matches here.
    if (stored.isEmpty() || !isPasswordHash(stored))
        return false;
    initialiseSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

bool isPasswordHash(const QString& text) {
    return text.startsWith(QLatin1String("$argon2"));
}

} // namespace ravaru
