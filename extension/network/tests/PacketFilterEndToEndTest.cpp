// The helper's packet filter on the kernel's nftables, in a network namespace of the test's own
// (unshared by the thread that writes it). Needs root; skips otherwise.

#include "extension/network/PacketFilter.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace tanvex::extension {
namespace {

constexpr unsigned char kMark = 166;

// What `nft` lists of the table, from the calling thread's namespace.
std::string listTable()
{
    const std::string command = "nft list table inet " + filters::tableName(kMark).toStdString() + " 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
            out.append(buffer.data(), got);
        }
        ::pclose(pipe);
    }
    return out;
}

FilterPlan planOf(const char* local, const char* tunnelWithin, const char* resolver)
{
    FilterPlan plan;
    plan.openInterfaces = {1};
    plan.socketMark = 0x00746e76;
    plan.local = {*prefixFrom(QString::fromLatin1(local))};
    if (tunnelWithin) {
        plan.tunnelWithinLocal = {*prefixFrom(QString::fromLatin1(tunnelWithin))};
    }
    if (resolver) {
        plan.resolvers = {QHostAddress(QString::fromLatin1(resolver))};
    }
    return plan;
}

// A table of the name left by another version (another set of that name, another chain) is
// replaced; the network moves while the tunnel is up and the filter is written again over itself:
// the table then holds the new plan alone, no prefix, resolver or rule of the old one left (a local
// network the machine left stays no exception); taken out, nothing of it is left.
TEST(PacketFilterEndToEnd, AFilterWrittenAgainHoldsTheNewPlanAloneAndGoesWhole)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "nftables takes root";
    }
    std::string first;
    std::string second;
    std::string gone;
    bool unshared = false;
    std::thread writer([&] {
        unshared = ::unshare(CLONE_NEWNET) == 0;
        if (!unshared) {
            return;
        }
        const std::string table = "inet " + filters::tableName(kMark).toStdString();
        EXPECT_EQ(std::system(("nft 'add table " + table + "; add set " + table + " local4 { type ether_addr; }; add chain " +
                               table + " leftover'")
                                  .c_str()),
                  0);
        EXPECT_TRUE(filters::put(kMark, planOf("10.0.0.0/24", "10.0.0.128/25", "10.0.0.53")));
        first = listTable();
        EXPECT_TRUE(filters::put(kMark, planOf("198.51.100.0/24", nullptr, nullptr)));
        second = listTable();
        EXPECT_TRUE(filters::remove(kMark));
        EXPECT_TRUE(filters::remove(kMark)) << "none there is no failure";
        gone = listTable();
    });
    writer.join();
    ASSERT_TRUE(unshared) << "no network namespace of the test's own";
    for (const char* text : {"10.0.0.0/24", "10.0.0.128/25", "10.0.0.53", "meta mark 0x00746e76 accept"}) {
        EXPECT_NE(first.find(text), std::string::npos) << text << " missing from:\n" << first;
    }
    for (const char* text : {"ether_addr", "leftover"}) {
        EXPECT_EQ(first.find(text), std::string::npos) << text << " left from the other table in:\n" << first;
    }
    EXPECT_NE(second.find("198.51.100.0/24"), std::string::npos) << second;
    for (const char* text : {"10.0.0.0/24", "10.0.0.128/25", "10.0.0.53", "@tunnel4"}) {
        EXPECT_EQ(second.find(text), std::string::npos) << text << " left from the old plan in:\n" << second;
    }
    std::size_t marks = 0;
    for (std::size_t at = second.find("meta mark"); at != std::string::npos; at = second.find("meta mark", at + 1)) {
        ++marks;
    }
    EXPECT_EQ(marks, 1U) << "the chain's rules are not there once each:\n" << second;
    EXPECT_NE(gone.find("No such file or directory"), std::string::npos) << gone;
}

} // namespace
} // namespace tanvex::extension
