#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessages.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace tanvex::platform::tunnel::ipc {
namespace {

QByteArray lengthOnly(quint32 n)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(n, out.data());
    return out;
}

std::vector<QByteArray> drain(FrameReader& reader)
{
    std::vector<QByteArray> out;
    while (auto next = reader.next()) {
        if (!*next) {
            break;
        }
        out.push_back(**next);
    }
    return out;
}

TEST(MessageFraming, BodiesComeOutWholeWhateverTheChunking)
{
    const QByteArray stream = frameMessage("{\"a\":1}") + frameMessage("x") + frameMessage(QByteArray(70000, 'z'));
    for (qsizetype chunk : {qsizetype(1), qsizetype(3), qsizetype(4), qsizetype(5), stream.size()}) {
        FrameReader reader;
        std::vector<QByteArray> bodies;
        for (qsizetype i = 0; i < stream.size(); i += chunk) {
            reader.append(stream.mid(i, chunk));
            auto got = drain(reader);
            bodies.insert(bodies.end(), got.begin(), got.end());
        }
        ASSERT_EQ(bodies.size(), 3U) << "chunk " << chunk;
        EXPECT_EQ(bodies[0], "{\"a\":1}");
        EXPECT_EQ(bodies[1], "x");
        EXPECT_EQ(bodies[2].size(), 70000);
        EXPECT_FALSE(reader.failed());
    }
}

TEST(MessageFraming, BadLengthsBreakTheStreamForGood)
{
    for (quint32 bad : {0U, kMaxMessageBytes + 1, 0xffffffffU}) {
        FrameReader reader;
        reader.append(lengthOnly(bad) + "abc");
        auto next = reader.next();
        ASSERT_TRUE(next.has_value());
        EXPECT_FALSE(next->has_value()) << bad;
        EXPECT_TRUE(reader.failed());
        reader.append(frameMessage("fine"));
        auto after = reader.next();
        ASSERT_TRUE(after.has_value());
        EXPECT_FALSE(after->has_value()) << "a broken stream stays broken";
    }
}

TEST(MessageFraming, TheLargestMessageStillPasses)
{
    FrameReader reader;
    reader.append(frameMessage(QByteArray(static_cast<qsizetype>(kMaxMessageBytes), 'q')));
    auto next = reader.next();
    ASSERT_TRUE(next && *next);
    EXPECT_EQ((*next)->size(), static_cast<qsizetype>(kMaxMessageBytes));
}

} // namespace
} // namespace tanvex::platform::tunnel::ipc
