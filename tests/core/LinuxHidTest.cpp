#include "device/linux/HidrawChannel.h"
#include "device/linux/UdevHotplugMonitor.h"

#include "support/FakeHidEnumerator.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace qx17::linuxhid {
namespace {

// A hidraw node delivers one report per read(); a sequenced-packet socket
// pair does the same, so the channel's read side can be checked without a
// device.
struct FakeNode {
    FakeNode() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0); }
    ~FakeNode() {
        if (fds[1] >= 0) ::close(fds[1]);
    }
    void send(std::vector<std::uint8_t> report) const {
        ASSERT_EQ(::write(fds[1], report.data(), report.size()), static_cast<ssize_t>(report.size()));
    }
    void hangUp() {
        ::close(fds[1]);
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
};

TEST(HidrawChannel, ReadsFollowOurReportIdConventionAndKeepTheirOwnReports) {
    // Unnumbered configuration collection on its own node: the kernel hands
    // the data without an ID byte; the channel puts report ID 0 in front.
    {
        FakeNode node;
        HidrawChannel channel(node.fds[0], test::configCollection("/dev/hidraw1"));
        node.send({0xAA, 0xBB, 0xCC});
        std::vector<std::uint8_t> report(33, 0xFF);
        ASSERT_EQ(channel.readInput(report, 1000), 4);
        EXPECT_EQ(std::vector<std::uint8_t>(report.begin(), report.begin() + 4),
                  (std::vector<std::uint8_t>{0, 0xAA, 0xBB, 0xCC}));
        EXPECT_EQ(channel.readInput(report, 0), 0);
        node.hangUp();
        EXPECT_EQ(channel.readInput(report, 1000), -1);
    }
    // Configuration collection sharing a numbered node with the event
    // collection (report 6): events never reach the configuration reads.
    {
        FakeNode node;
        HidCollectionInfo shared = test::configCollection("/dev/hidraw2");
        shared.numberedReports = true;
        shared.sharedNode = true;
        shared.inputReportIds = {1};
        HidrawChannel channel(node.fds[0], shared);
        node.send({6, 7, 0, 2, 0, 0, 0, 0});
        node.send({1, 0x11, 0x22});
        std::vector<std::uint8_t> report(33, 0);
        ASSERT_EQ(channel.readInput(report, 1000), 3);
        EXPECT_EQ(report[0], 1);
        EXPECT_EQ(report[1], 0x11);
        node.send({6, 7, 0, 3, 0, 0, 0, 0});
        EXPECT_EQ(channel.readInput(report, 50), 0);
    }
}

TEST(UdevHotplugMonitor, RecognisesTheMouseFromHidIdOrDevicePath) {
    const struct {
        const char* text;
        bool isPath;
        bool ok;
        std::uint16_t vendor, product;
    } cases[] = {
        {"0003:000004D9:0000A09F", false, true, 0x04D9, 0xA09F},
        {"0003:000046D:0000C52B", false, true, 0x046D, 0xC52B},
        {"0003:04D9", false, false, 0, 0},
        {"0003:0001FFFF:0000A09F", false, false, 0, 0},
        {"zz:04D9:A09F", false, false, 0, 0},
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:04D9:A09F.0007/hidraw/hidraw3", true, true, 0x04D9,
         0xA09F},
        {"/devices/virtual/misc/uhid/0005:046D:B023.0001/hidraw/hidraw0", true, true, 0x046D, 0xB023},
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1", true, false, 0, 0},
        {"", true, false, 0, 0},
    };
    for (const auto& c : cases) {
        std::uint16_t vendor = 0, product = 0;
        const bool ok = c.isPath ? parseHidDevicePath(c.text, vendor, product) : parseHidId(c.text, vendor, product);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) {
            EXPECT_EQ(vendor, c.vendor) << c.text;
            EXPECT_EQ(product, c.product) << c.text;
        }
    }
}

}  // namespace
}  // namespace qx17::linuxhid
