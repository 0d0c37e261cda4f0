// Skins that point elsewhere, images that claim to be enormous, files that
// are no files: the window falls back to the Default skin and says why.

#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "skins/qt/SkinImages.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <array>
#include <fstream>
#include <functional>

namespace qx17 {
namespace {

// Bitwise CRC-32 as PNG chunks carry it: 0u - (crc & 1u) is all ones when the low bit is set, so
// the polynomial is XORed in only then.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= static_cast<std::uint8_t>(ch);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG requires: 32767 becomes 00 00 7F FF.
std::string bigEndian(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string chunk(const std::string& type, const std::string& data) {
    // The length counts only the data; the CRC covers the type and the data.
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG of a few dozen bytes whose header claims width x height pixels.
void writeClaimingPng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    // Width and height are the only parts of the header the tests vary.
    const std::string header = bigEndian(width) + bigEndian(height) + std::string{8, 6, 0, 0, 0};
    std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) +
                                                 chunk("IDAT", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)) +
                                                 chunk("IEND", "");
}

// A 90-byte file claiming 32767 x 32767 pixels used to cost 2.8 GB and 8.6 s.
TEST(SkinImagesTest, ImagesClaimingHugeSizesAreRefusedBeforeDecoding) {
    test::TempDir dir;
    writeClaimingPng(dir / "huge.png", 32767, 32767);
    // A named pipe: a read on it would wait for a writer, so it must be refused before it is
    // opened for reading.
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    const QString huge = QString::fromStdString((dir / "huge.png").string());
    QString problem;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(skinImageSize(huge, &problem).isValid());
    EXPECT_TRUE(problem.contains("32767x32767")) << problem.toStdString();
    EXPECT_TRUE(decodeSkinImage(huge, &problem).isNull());
    EXPECT_TRUE(decodeSkinImage(QString::fromStdString((dir / "fifo.png").string()), &problem).isNull());
    EXPECT_TRUE(problem.contains("not a regular file")) << problem.toStdString();

    // Paths given to image() start with a slash and are taken under this folder.
    SkinImages images(QString::fromStdString(dir.path().string()));
    EXPECT_TRUE(images.image("/huge.png").isNull());
    // Written after the SkinImages object exists and still found; 4096 x 16 is wide but small in
    // total pixels, so it must not be refused.
    test::writeSolidPng(dir / "fine.png", 4096, 16, Qt::red);
    EXPECT_FALSE(images.image("/fine.png").isNull());
}

// Pictures are read as the format their name gives (no probing at start);
// one whose bytes are of another format, or have no format in the name, is
// still read, by probing, and a broken one still says so.
TEST(SkinImagesTest, PicturesWhoseNameLiesAreStillRead) {
    test::TempDir dir;
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // BMP bytes under a .png name, so reading as the named format fails and probing has to find
    // the real one.
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "bitmap.png").string()), "BMP"));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "noname").string()), "PNG"));
    // A PNG signature followed by junk: probing cannot rescue it, and the message must name the
    // file.
    std::ofstream(dir / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1A\nnot really";
    for (const char* name : {"bitmap.png", "noname"}) {
        const QString path = QString::fromStdString((dir / name).string());
        QString problem;
        EXPECT_EQ(skinImageSize(path, &problem), QSize(12, 7)) << name << ": " << problem.toStdString();
        const QImage read = decodeSkinImage(path, &problem);
        EXPECT_EQ(read.size(), QSize(12, 7)) << name << ": " << problem.toStdString();
        // A pixel is checked as well as the size, so the bytes were really decoded and not only
        // measured.
        EXPECT_EQ(read.pixel(3, 3), QColor(Qt::blue).rgb()) << name;
    }
    QString problem;
    EXPECT_TRUE(decodeSkinImage(QString::fromStdString((dir / "broken.png").string()), &problem).isNull());
    EXPECT_TRUE(problem.contains("broken.png")) << problem.toStdString();
}

class HostileSkinTest : public ::testing::Test {
protected:
    // Each start writes the test skin, factory config.bin and str.ini, then points the skin path
    // in str.ini at skinPath.
    void start(const std::string& skinPath) {
        test::writeTestSkin(m_dir / "Skins");
        std::filesystem::create_directories(m_dir / "config");
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "str.ini", factoryLabelFile()).ok());
        ASSERT_TRUE(writeProfileString(m_dir / "config" / "str.ini", "Skins", "Path", skinPath).ok());
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        // Kept in the fixture so the enumerator and monitor the window refers to live as long as
        // the window.
        m_backends = std::move(*backends);
        m_tray = std::make_unique<NotificationArea>(true, false);
        // The window refers to the sleeper, the message sink and the tray, all members declared
        // before m_window, so they are destroyed after it.
        m_window = std::make_unique<CHidMouseDlg>(MainWindowContext{m_dir / "config", m_dir / "Skins",
                                                                    *m_backends.enumerator, m_backends.monitor.get(),
                                                                    m_sleeper, m_messages, nullDebugLog(), *m_tray});
        m_window->initialise();
    }
    // The same folders, a new start.
    void restart() {
        // The old window goes first, so only one window ever uses the shared sleeper, sink and
        // tray.
        m_window.reset();
        // Cleared so said() shows only what the new start reported.
        m_messages.messages.clear();
        m_window = std::make_unique<CHidMouseDlg>(MainWindowContext{m_dir / "config", m_dir / "Skins",
                                                                    *m_backends.enumerator, m_backends.monitor.get(),
                                                                    m_sleeper, m_messages, nullDebugLog(), *m_tray});
        m_window->initialise();
    }
    std::string said() const {
        // All messages joined with newlines, so one find can match anywhere in what was said.
        std::string all;
        for (const Message& m : m_messages.messages) all += m.text + "\n";
        return all;
    }

    test::TempDir m_dir;
    test::RecordingSleeper m_sleeper;
    test::RecordingMessageSink m_messages;
    DeviceBackends m_backends;
    std::unique_ptr<NotificationArea> m_tray;
    std::unique_ptr<CHidMouseDlg> m_window;
};

TEST_F(HostileSkinTest, UnusableSkinsGiveWayToTheDefaultSkinWithAMessage) {
    const struct {
        const char* what;
        std::string path;
        // Null when the case needs nothing on disk beyond its str.ini entry.
        std::function<void(const std::filesystem::path& skins)> prepare;
        std::string said;
    } cases[] = {
        {"absolute path", "/etc", nullptr, "\"/etc\" chosen in str.ini is not the name of a folder"},
        {"parent folder", "../config", nullptr, "\"../config\" chosen in str.ini is not the name of a folder"},
        {"missing", "Gone", nullptr, "The skin \"Gone\" cannot be used"},
        {"huge background", "Huge",
         [](const auto& skins) {
             std::filesystem::create_directories(skins / "Huge");
             writeClaimingPng(skins / "Huge" / "main.png", 32767, 32767);
         },
         "claims 32767x32767 pixels"},
        {"one-pixel background", "Tiny",
         [](const auto& skins) {
             std::filesystem::create_directories(skins / "Tiny");
             test::writeSolidPng(skins / "Tiny" / "main.png", 1, 1, Qt::red);
         },
         "The skin \"Tiny\" cannot be used: its main picture is 1x1 pixels, smaller than the 875x645"},
        {"background larger than the screen", "Vast",
         [](const auto& skins) {
             std::filesystem::create_directories(skins / "Vast");
             writeClaimingPng(skins / "Vast" / "main.png", 4000, 3000);
         },
         "its main picture is 4000x3000 pixels, larger than the screen"},
        {"FIFO background", "Fifo",
         [](const auto& skins) {
             std::filesystem::create_directories(skins / "Fifo");
             // A failed ASSERT here returns only from this lambda; the case then runs with no
             // main.png.
             ASSERT_EQ(::mkfifo((skins / "Fifo" / "main.png").c_str(), 0600), 0);
         },
         "main.png is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window from the previous case is released before the next case writes its files; the
        // folders and earlier skins stay.
        m_window.reset();
        m_messages.messages.clear();
        if (c.prepare) c.prepare(m_dir / "Skins");
        start(c.path);
        EXPECT_NE(said().find(c.said), std::string::npos) << said();
        EXPECT_NE(said().find("The Default skin is used instead."), std::string::npos) << said();
        // After falling back, the window takes the size of the Default test skin.
        EXPECT_EQ(m_window->size(), QSize(test::kSkinWidth, test::kSkinHeight));
    }
}

TEST_F(HostileSkinTest, WithoutEvenTheDefaultSkinTheUserIsTold) {
    start("Default");
    // The Default skin is removed only after a first start, so the restart finds its skin and its
    // fallback both gone.
    std::filesystem::remove_all(m_dir / "Skins" / "Default");
    restart();
    EXPECT_NE(said().find("The Default skin cannot be used"), std::string::npos) << said();
}

// A str.ini that is a FIFO used to keep the program from ever showing a window.
TEST_F(HostileSkinTest, AStrIniThatIsNoFileGivesTheDefaultsAndAMessage) {
    start("Default");
    std::filesystem::remove(m_dir / "config" / "str.ini");
    // The str.ini read by the restart is now a named pipe in place of a regular file.
    ASSERT_EQ(::mkfifo((m_dir / "config" / "str.ini").c_str(), 0600), 0);
    restart();
    EXPECT_NE(said().find("str.ini is not a regular file"), std::string::npos) << said();
    // The window still comes up, at the Default skin's size, with default labels.
    EXPECT_EQ(m_window->size(), QSize(test::kSkinWidth, test::kSkinHeight));
}

}  // namespace
}  // namespace qx17
