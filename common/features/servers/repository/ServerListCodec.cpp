#include "common/features/servers/repository/ServerListCodec.h"

#include <array>

namespace tanvex::common::servers {

namespace {
constexpr std::array<qint8, 256> kDecode = [] {
    std::array<qint8, 256> t{};
    t.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        t[static_cast<unsigned char>(alphabet[i])] = qint8(i);
    }
    return t;
}();

std::unexpected<Error> base64Error(const QString& what)
{
    return failure(ErrorKind::InvalidArgument, QStringLiteral("Invalid Base64: ") + what);
}

// Decodes `n` characters without padding; false on a character outside the alphabet or
// non-zero unused bits.
bool decodeRun(const unsigned char* in, qsizetype n, char* out)
{
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): the table's -1 marks a character outside the alphabet
        const int a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]], d = kDecode[in[i + 3]];
        if ((a | b | c | d) < 0) {
            return false;
        }
        const quint32 v = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
        *out++ = char(v >> 16);
        *out++ = char(v >> 8);
        *out++ = char(v);
    }
    const qsizetype rest = n - i;
    if (rest == 1) {
        return false;
    }
    if (rest >= 2) {
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): as above
        const int a = kDecode[in[i]], b = kDecode[in[i + 1]];
        const int c = rest == 3 ? kDecode[in[i + 2]] : 0;
        if ((a | b | c) < 0) {
            return false;
        }
        const quint32 v = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6);
        *out++ = char(v >> 16);
        if (rest == 3) {
            *out++ = char(v >> 8);
            if ((v & 0xFF) != 0) {
                return false;
            }
        } else if ((v & 0xFFFF) != 0) {
            return false;
        }
    }
    return true;
}

qsizetype decodedSize(qsizetype chars)
{
    return chars / 4 * 3 + (chars % 4 == 0 ? 0 : chars % 4 - 1);
}
} // namespace

Result<QByteArray> decodeBase64Padded(QByteArrayView text)
{
    const qsizetype n = text.size();
    if (n % 4 != 0) {
        return base64Error(QStringLiteral("length is not a multiple of 4"));
    }
    qsizetype pad = 0;
    while (pad < 2 && pad < n && text[n - 1 - pad] == '=') {
        ++pad;
    }
    const qsizetype chars = n - pad;
    QByteArray out(decodedSize(chars), Qt::Uninitialized);
    if (!decodeRun(reinterpret_cast<const unsigned char*>(text.data()), chars, out.data())) {
        return base64Error(QStringLiteral("unexpected character or padding"));
    }
    return out;
}

Result<QByteArray> decodeServerListKey(QStringView key)
{
    if (key.size() != 22) {
        return failure(ErrorKind::Crypto, QStringLiteral("The server-list key must be 22 Base64 characters"));
    }
    const QByteArray latin = key.toLatin1();
    QByteArray out(16, Qt::Uninitialized);
    if (!decodeRun(reinterpret_cast<const unsigned char*>(latin.constData()), latin.size(), out.data())) {
        return failure(ErrorKind::Crypto, QStringLiteral("The server-list key is not unpadded Base64 of 16 bytes"));
    }
    return out;
}

Result<QByteArray> decipherServerList(const CryptoProvider& crypto, QByteArrayView body, QStringView key)
{
    Result<QByteArray> data = decodeBase64Padded(body);
    if (!data) {
        return data;
    }
    const Result<QByteArray> rawKey = decodeServerListKey(key);
    if (!rawKey) {
        return std::unexpected(rawKey.error());
    }
    if (data->size() < 16) {
        return failure(ErrorKind::Crypto, QStringLiteral("The server list is shorter than its IV"));
    }
    const QByteArrayView all(*data);
    return crypto.aesCbcDecrypt(*rawKey, all.first(16), all.sliced(16));
}

} // namespace tanvex::common::servers
