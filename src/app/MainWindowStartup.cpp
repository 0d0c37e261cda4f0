#include "app/MainWindowStartup.h"

#include <QStringList>

#include "app/MainWindowButtons.h"
#include "settings/LabelStore.h"
#include "skins/qt/SkinSelection.h"
#include "ui/qt/BasicPage.h"

namespace qx17 {

MainWindowStartup::~MainWindowStartup() { letLinkFinish(); }

FirstPageImages MainWindowStartup::decodeFirstPageImages(const QString& skinDir) {
    // What the Basic page's first drawing decodes: its background, the
    // largest image by far, the buttons every page shows (their captions do
    // not matter here) and the page's own images. Decoded here, none of them
    // is decoded on the window's thread before the first frame.
    QStringList names{BasicPage::background()};
    for (const SkinButton& button : mainWindowButtons(uiTexts(Language::English)))
        if (!names.contains(button.normalImage)) names.append(button.normalImage);
    for (const QString& name : BasicPage::preloadedImages())
        if (!names.contains(name)) names.append(name);
    FirstPageImages decoded{skinDir, {}};
    // A skin of absurdly large images stops here; the window decodes the
    // rest itself, within the skin's memory limit.
    std::size_t bytes = 0;
    for (const QString& name : names) {
        QImage image = decodeSkinImage(skinDir + name);
        bytes += static_cast<std::size_t>(image.sizeInBytes());
        if (bytes > kMaxSkinMemory) break;
        decoded.images.emplace_back(name, std::move(image));
    }
    return decoded;
}

std::future<FirstPageImages> MainWindowStartup::startFirstPageImages(const std::filesystem::path& configDir,
                                                                     std::vector<std::filesystem::path> skinFolders,
                                                                     const std::filesystem::path& skinsRoot) {
    const QString name = SkinSelection::chosenSkin(LabelStore(configDir / "str.ini").skinValues());
    if (skinFolders.empty()) skinFolders = {skinsRoot};
    return std::async(std::launch::async, decodeFirstPageImages,
                      SkinSelection::skinFolder(skinFolders, skinsRoot, name));
}

void MainWindowStartup::adoptStartingLink(std::unique_ptr<HeldLinkListener> listener, std::future<void> started) {
    m_linkListener = std::move(listener);
    m_linkStarted = std::move(started);
}

std::unique_ptr<MouseLink> MainWindowStartup::startLink(HidEnumerator& enumerator, Sleeper& sleeper, DebugLog& log) {
    m_linkListener = std::make_unique<HeldLinkListener>();
    auto link = std::make_unique<MouseLink>(enumerator, sleeper, *m_linkListener, log);
    m_linkStarted = std::async(std::launch::async, [link = link.get()] { link->start(); });
    return link;
}

void MainWindowStartup::waitForLink(MouseLinkListener& window) {
    if (m_linkStarted.valid()) m_linkStarted.get();
    m_linkListener->deliverTo(window);
}

void MainWindowStartup::letLinkFinish() {
    if (m_linkStarted.valid()) m_linkStarted.wait();
}

void MainWindowStartup::startFonts(Language language) {
    // Building the fonts means reading the system's fonts and measuring
    // them, the slowest part of the start after the toolkit itself; it runs
    // beside the rest of the loading (fonts may be built on any thread) and
    // is taken when first needed.
    m_pendingFonts = std::async(std::launch::async, [language] { return skinFontsFor(language); });
}

void MainWindowStartup::takeFonts(SkinStyle& style) {
    if (m_pendingFonts.valid()) style.fonts = m_pendingFonts.get();
}

void MainWindowStartup::prefetchImages(std::future<FirstPageImages>& early, const QString& skinDir) {
    // Decoding since before the window was made: taken when the skin is the
    // same (adoptImages checks); otherwise decoded now, beside the rest.
    if (early.valid()) {
        m_prefetchedImages = std::move(early);
        return;
    }
    m_prefetchedImages = std::async(std::launch::async, decodeFirstPageImages, skinDir);
}

void MainWindowStartup::adoptImages(SkinImages& images) {
    if (!m_prefetchedImages.valid()) return;
    FirstPageImages prefetched = m_prefetchedImages.get();
    // Only while the skin is still the one they came from.
    if (prefetched.skinDir == images.skinDir())
        for (auto& [name, image] : prefetched.images) images.adopt(name, std::move(image));
}

bool MainWindowStartup::holdNotice(const DeviceNotice& notice) {
    if (m_finished) return false;
    m_earlyNotices.push_back(notice);
    return true;
}

std::vector<DeviceNotice> MainWindowStartup::finish() {
    m_finished = true;
    return std::exchange(m_earlyNotices, {});
}

}  // namespace qx17
