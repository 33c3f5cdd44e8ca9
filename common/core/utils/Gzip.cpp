/*
 * Inflates a gzip buffer in steps of up to 16 KiB into a growing array, checking the caller's
 * limit before each step's bytes are kept. Concatenated members go through the same zlib stream
 * one after another, and a failure at any point returns none, not the part inflated so far.
 */
#include "common/core/utils/Gzip.h"

#include <zlib.h>

namespace tanvex::common::utils {

std::optional<QByteArray> gunzip(const QByteArray& data, qsizetype maxOutputBytes)
{
    if (data.isEmpty()) {
        return std::nullopt;
    }
    z_stream stream{};
    // Adding 16 to the window bits makes zlib accept only a gzip wrapper, so raw deflate or
    // zlib-wrapped data fails in inflate.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    // Declared after the successful init, so inflateEnd runs on each later return and never on a
    // stream that failed to start.
    struct End {
        z_stream* s;
        ~End() { inflateEnd(s); }
    } end{&stream};

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[16384];
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        const auto produced = qsizetype(sizeof chunk - stream.avail_out);
        // Compares with the room left: with a limit of 20000, a first chunk of 16384 leaves 3616,
        // so a second one of 4000 ends the call. Output of exactly the limit is accepted.
        if (produced > maxOutputBytes - out.size()) {
            return std::nullopt; // more than the caller accepts
        }
        out.append(chunk, produced);
        if (rc == Z_STREAM_END) {
            if (stream.avail_in == 0) {
                return out;
            }
            // Another member follows.
            if (inflateReset(&stream) != Z_OK) {
                return std::nullopt;
            }
            // inflateReset keeps next_in and avail_in, so the loop goes on at the next member's
            // header.
            continue;
        }
        if (rc != Z_OK) {
            return std::nullopt; // corrupt data, or input that ends inside a member
        }
        // A completely filled chunk may leave output pending inside zlib even with no input left,
        // so only a chunk with spare room counts here.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            return std::nullopt; // truncated
        }
    }
}

} // namespace tanvex::common::utils
