// str.ini through the label store: any file gives a language, 24 labels and
// the skin values; saving labels keeps every other section and key as it
// was, and the saved labels read back as written, in whatever encoding the
// file has to take for them.

#include "FuzzSupport.h"
#include "settings/LabelStore.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace qx17;

constexpr std::string_view kSections[] = {"Setting-EN", "Setting-CHS", "Setting-CHT", "Setting-RUS"};

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::string_view section = kSections[in.below(std::size(kSections))];
    Labels labels;
    for (auto& label : labels) {
        label = in.text(6);
        // The label edit gives no blanks at either end; quotes are kept
        // out of the ends too, as the profile functions would strip them.
        while (!label.empty() && (label.back() == ' ' || label.back() == '"' || label.back() == '\'')) label.pop_back();
        while (!label.empty() && (label.front() == ' ' || label.front() == '"' || label.front() == '\''))
            label.erase(0, 1);
    }
    const std::string file = in.rest();
    const auto path = fuzz::writeScratchFile("str.ini", file);
    const LabelStore store(path);

    (void)store.languageCode();
    Labels loaded;
    SkinValues skin;
    store.load(section, loaded, skin);

    const IniFile before = IniFile::parse(file);
    std::vector<std::string> othersBefore;
    for (const auto& name : before.sectionNames()) {
        if (sameNameIgnoringCase(name, section)) continue;
        for (const auto& key : before.keyNames(name))
            othersBefore.push_back(name + "/" + key + "=" + before.read(name, key));
    }

    if (!store.saveLabels(section, labels).ok()) {
        // Refused only where the labels need Unicode and the file holds bytes
        // its code page cannot read; then the file is left exactly as it was.
        std::ifstream stored(path, std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()};
        FUZZ_CHECK(now == file);
        return 0;
    }
    Labels reread;
    store.load(section, reread, skin);
    FUZZ_CHECK(reread == labels);

    auto after = IniFile::load(path);
    FUZZ_CHECK(after.ok());
    std::vector<std::string> othersAfter;
    for (const auto& name : after->sectionNames()) {
        if (sameNameIgnoringCase(name, section)) continue;
        for (const auto& key : after->keyNames(name))
            othersAfter.push_back(name + "/" + key + "=" + after->read(name, key));
    }
    FUZZ_CHECK(othersAfter == othersBefore);
    return 0;
}
