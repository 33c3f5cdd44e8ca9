#pragma once

#include <QByteArray>

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace tanvex::common::utils::testing {

// gzip data that inflates to `size` zero bytes: about a thousandth of that, made piece by piece
// so the zeros are never held whole.
inline QByteArray gzipOfZeros(qint64 size)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    static const QByteArray zeros(qsizetype(1) << 16, '\0');
    QByteArray out;
    char buffer[1 << 14];
    qint64 left = size;
    do {
        const auto piece = uInt(std::min<qint64>(left, zeros.size()));
        left -= piece;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        zs.avail_in = piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            if (deflate(&zs, flush) == Z_STREAM_ERROR) {
                deflateEnd(&zs);
                throw std::runtime_error("deflate");
            }
            out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (left > 0);
    deflateEnd(&zs);
    return out;
}

} // namespace tanvex::common::utils::testing
