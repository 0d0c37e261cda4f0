/*
 * Checks the simulated mouse on its own through the real Protocol. Reads must return what earlier
 * writes put into its memory, and its factory memory for a sensor type must have the expected
 * stage bytes and key matrices. Its traffic log and unplug switch must behave as the download
 * tests rely on. Each test opens the protocol on the mouse's configuration channel before sending
 * anything.
 */
#include <gtest/gtest.h>

#include "device/Protocol.h"
#include "device/simulated/SimulatedMouse.h"
#include "support/RecordingSleeper.h"

namespace qx17 {
namespace {

// The firmware side must answer every read from the memory it keeps, and
// keep what the writes send, or download tests checked on that memory prove
// nothing.
TEST(SimulatedMouse, ReadsAnswerFromMemoryAndWritesLandInIt) {
    SimulatedMouse mouse({.sensorType = 3});
    test::RecordingSleeper sleeper;
    Protocol protocol(sleeper);
    ASSERT_TRUE(protocol.open(mouse.configChannel()));
    ASSERT_TRUE(protocol.probe().present);

    CommandFrame sensor = commands::getSensor();
    protocol.sendCommand(sensor);
    // The reply overwrites the frame in place, and byte 1 carries the sensor type the mouse was
    // built with.
    EXPECT_EQ(sensor[1], 3);

    CommandFrame setEffect = commands::setLightEffect({2, 5, 3});
    protocol.sendCommand(setEffect);
    CommandFrame effect = commands::getLightEffect();
    protocol.sendCommand(effect);
    EXPECT_EQ((std::array<std::uint8_t, 3>{effect[1], effect[2], effect[3]}), (std::array<std::uint8_t, 3>{2, 5, 3}));

    CommandFrame setParams = commands::setLightParams(1, {9, 8, 7});
    protocol.sendCommand(setParams);
    CommandFrame params = commands::getLightParams(1);
    protocol.sendCommand(params);
    // The reply echoes the block index in byte 1, ahead of the three parameter bytes.
    EXPECT_EQ((std::array<std::uint8_t, 4>{params[1], params[2], params[3], params[4]}),
              (std::array<std::uint8_t, 4>{1, 9, 8, 7}));

    std::array<std::uint8_t, 128> macro;
    // The bytes run from 255 down to 128, so an offset or order error in the transfer shows.
    for (std::size_t i = 0; i < macro.size(); ++i) macro[i] = static_cast<std::uint8_t>(255 - i);
    protocol.transferWrite(commands::writeMacro(12), macro);
    EXPECT_EQ(mouse.memory().macros[11], macro);
    std::vector<std::uint8_t> macros(12 * 128, 0);
    CommandFrame readBack = commands::readMacro(12);
    EXPECT_TRUE(protocol.transferRead(readBack, {macros, 128, 1}));
    // Reading macro 12 fills the buffer at offset 11*128 = 1408, that macro's slot among twelve
    // slots of 128 bytes.
    EXPECT_TRUE(std::equal(macro.begin(), macro.end(), macros.begin() + 11 * 128));

    std::array<std::uint8_t, 24> block{};
    block[23] = 0x42;
    protocol.transferWrite(commands::writeDpiBlock(0), block);
    std::vector<std::uint8_t> blocks(48, 0);
    CommandFrame readBlock = commands::readDpiBlock(0);
    EXPECT_TRUE(protocol.transferRead(readBlock, {blocks, 24, 0}));
    // Byte 23 is the last of block 0's 24 bytes, which shows that the whole block came back.
    EXPECT_EQ(blocks[23], 0x42);

    // The first byte sent is 0, but the mouse keeps sensor type 3 there; the other three bytes are
    // stored.
    CommandFrame setSensor = commands::setSensor({0, 2, 0, 0x40});
    protocol.sendCommand(setSensor);
    EXPECT_EQ(mouse.memory().sensor, (std::array<std::uint8_t, 4>{3, 2, 0, 0x40}));  // the type is the hardware's
}

TEST(SimulatedMouse, FactoryStateUsesTheSensorsDpiTable) {
    const MouseMemory m = SimulatedMouse::factoryMemory(1);
    EXPECT_EQ(m.dpiStages, (std::array<std::uint8_t, 8>{0x04, 0x07, 0x0A, 0x0E, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(m.sensor[0], 1);
    EXPECT_EQ(m.keyMatrices[0], m.keyMatrices[2]);
    EXPECT_EQ(m.keyMatrices[0][56], 0x01);
    EXPECT_EQ(m.keyMatrices[0][58], 0xF7);
}

TEST(SimulatedMouse, RecordsTrafficAndStopsAnsweringOnceUnplugged) {
    SimulatedMouse mouse;
    test::RecordingSleeper sleeper;
    Protocol protocol(sleeper);
    ASSERT_TRUE(protocol.open(mouse.configChannel()));
    protocol.setScrambled(true);
    // After three exchanges the mouse stops answering. The first command uses two exchanges; the
    // second command's first exchange is the third and succeeds, and its second fails, giving four
    // traffic entries.
    mouse.unplugAfter(3);
    CommandFrame a = commands::getSensor(), b = commands::getSensor();
    EXPECT_TRUE(protocol.sendCommand(a));
    EXPECT_FALSE(protocol.sendCommand(b));
    ASSERT_EQ(mouse.traffic().size(), 4u);
    EXPECT_TRUE(mouse.traffic()[2].ok);
    EXPECT_FALSE(mouse.traffic()[3].ok);
    // plug() makes the mouse answer again.
    mouse.plug();
    CommandFrame c = commands::getSensor();
    EXPECT_TRUE(protocol.sendCommand(c));
}

}  // namespace
}  // namespace qx17
