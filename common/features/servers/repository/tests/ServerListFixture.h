/*
 * Each layer is a separate function, so a test can enter the pipeline at the step it needs, and
 * body chains them: gzip, then encipher, then Base64. The default key and the IV are fixed, so
 * equal input gives equal ciphertext and failures repeat. serverListJson supplies the document,
 * with fields derived from the server's index.
 */
#pragma once

// Builds server-list bodies as the service sends them: Base64 of IV ‖ AES-128-CBC(gzip(JSON)).

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>

namespace tanvex::common::servers::testing {

inline QByteArray gzip(const QByteArray& data)
{
    z_stream zs{};
    // Adding 16 to the window bits selects a gzip header and trailer instead of zlib's.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can finish, and
    // any result but Z_STREAM_END is an error.
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))) + 32, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) {
        deflateEnd(&zs);
        throw std::runtime_error("deflate");
    }
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

inline QByteArray aesCbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 16 bytes: ten bytes of text give n = 0 and tail = 16, and 32 bytes give 32
    // and 16. Key and IV must be 16 bytes long, as the cipher reads them through bare pointers.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int n = 0;
    int tail = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(n + tail);
    return out;
}

// A fixed key and its setting text.
inline QByteArray testKey()
{
    return QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
}
inline QString testKeySetting()
{
    return QString::fromLatin1(testKey().toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

// The enciphered bytes (before Base64) of `plain`.
inline QByteArray encipher(const QByteArray& plain, const QByteArray& key = testKey())
{
    const QByteArray iv = QByteArray::fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    // The IV travels in front, for the receiver to split off at byte 16.
    return iv + aesCbcEncrypt(key, iv, plain);
}

// The body the service sends for `json`.
inline QByteArray body(const QByteArray& json, const QByteArray& key = testKey())
{
    return encipher(gzip(json), key).toBase64();
}

// A document of `count` servers across 20 countries, both tiers, some optimal.
inline QByteArray serverListJson(int count)
{
    QByteArray out =
        "{\"ok\":true,\"ovpn\":{\"ca\":\"ca\",\"cert\":\"cert\",\"key\":\"key\",\"tls-crypt\":\"tls\"},\"list\":[";
    for (int i = 0; i < count; ++i) {
        // A comma goes before each entry but the first, so a count of 0 still gives valid JSON.
        if (i) {
            out += ',';
        }
        // Each arg call fills the lowest marker left, so the calls follow the numbering. Server
        // 300 gets city 0, the values 1 and 44 for %3 and %4, is_vip true, ikev2 and is_optimal
        // false.
        out += QStringLiteral(
                   "{\"guid\":\"srv-%1\",\"city\":\"City %2\",\"country\":\"C%2\",\"country_name\":\"Country %2\","
                   "\"domain_name\":\"10.%3.%4.1\",\"hoster\":\"hoster\",\"config\":\"remote 10.0.0.1 1194\\n"
                   "proto udp\\n\",\"is_vip\":%5,\"server_type\":\"%6\",\"personal\":false,"
                   "\"server_sub_type\":null,\"is_optimal\":%7,\"is_test\":false,\"radius_new\":true}")
                   .arg(i)
                   .arg(i % 20)
                   .arg(i / 256 % 256)
                   .arg(i % 256)
                   .arg(i % 3 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
                   .arg(i % 2 ? QStringLiteral("openvpn_xor") : QStringLiteral("ikev2"))
                   .arg(i % 7 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
                   .toUtf8();
    }
    out += "]}";
    return out;
}

} // namespace tanvex::common::servers::testing
