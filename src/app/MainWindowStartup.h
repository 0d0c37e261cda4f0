#pragma once
// The main window's start-up work that runs beside the toolkit's own start
// and beside each other: the mouse link's discovery and probe, the first
// page's pictures and the language's fonts, each on a thread of its own and
// taken when first needed; the mouse's notices held until the window can say
// them; and the first showing (centring, the first painting).

#include <QImage>
#include <QString>
#include <filesystem>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "app/HeldLinkListener.h"
#include "common/DebugLog.h"
#include "common/Sleeper.h"
#include "device/DeviceNotice.h"
#include "device/MouseLink.h"
#include "skins/qt/SkinStyle.h"

namespace qx17 {

// Pictures of the first page decoded ahead of the window, and the skin
// folder they come from.
struct FirstPageImages {
    QString skinDir;
    std::vector<std::pair<QString, QImage>> images;  // by name
};

class MainWindowStartup {
public:
    MainWindowStartup() = default;
    MainWindowStartup(const MainWindowStartup&) = delete;
    MainWindowStartup& operator=(const MainWindowStartup&) = delete;
    ~MainWindowStartup();

    // Starts decoding, on another thread, the first page's pictures of the
    // skin the str.ini in `configDir` chooses: the largest part of the
    // start's own work then runs while the toolkit starts.
    static std::future<FirstPageImages> startFirstPageImages(const std::filesystem::path& configDir,
                                                             std::vector<std::filesystem::path> skinFolders,
                                                             const std::filesystem::path& skinsRoot);
    static FirstPageImages decodeFirstPageImages(const QString& skinDir);

    // The mouse link. A link that already starts on another thread, with
    // `listener` as its listener, is adopted; otherwise startLink makes one
    // and starts it on another thread. The probe waits on the mouse most of
    // its time; the files load meanwhile, and nothing touches the link until
    // the probe is done (waitForLink).
    void adoptStartingLink(std::unique_ptr<HeldLinkListener> listener, std::future<void> started);
    bool hasLinkListener() const { return m_linkListener != nullptr; }
    std::unique_ptr<MouseLink> startLink(HidEnumerator& enumerator, Sleeper& sleeper, DebugLog& log);
    // Waits for the probe; the notices it held then go to `window`.
    void waitForLink(MouseLinkListener& window);
    // A link still starting is let finish before it is shut down.
    void letLinkFinish();

    // The language's fonts, built on another thread until taken.
    void startFonts(Language language);
    void takeFonts(SkinStyle& style);

    // The first page's pictures: those decoding since before the window was
    // made (`early`, when valid), else decoded from `skinDir` now.
    void prefetchImages(std::future<FirstPageImages>& early, const QString& skinDir);
    // Hands them to the skin's images, while the skin is still the one they came from.
    void adoptImages(SkinImages& images);

    // Notices of the start (detected / not detected) wait for the language:
    // true when `notice` was held for finish().
    bool holdNotice(const DeviceNotice& notice);
    bool finished() const { return m_finished; }
    // The start is over; the notices held until now, in order.
    std::vector<DeviceNotice> finish();

    // True the first time only: the window is centred on its first showing.
    bool takeCentring() { return !std::exchange(m_centred, true); }
    // True the first time only: the window has been painted while visible.
    bool takeFirstPaint() { return !std::exchange(m_shownOnce, true); }

private:
    // Stands between the link and the window while the link starts; the
    // window declares its start-up before the link, so this outlives the link.
    std::unique_ptr<HeldLinkListener> m_linkListener;
    std::future<void> m_linkStarted;
    std::future<FirstPageImages> m_prefetchedImages;
    std::future<SkinFonts> m_pendingFonts;
    std::vector<DeviceNotice> m_earlyNotices;
    bool m_finished = false;
    bool m_centred = false;
    bool m_shownOnce = false;
};

}  // namespace qx17
