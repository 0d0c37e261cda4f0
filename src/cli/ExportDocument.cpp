#include "cli/ExportDocument.h"

#include "common/AtomicFile.h"
#include "common/NumberConversion.h"
#include "edit/EditRules.h"
#include "macros/MacroImageBuilder.h"
#include "macros/MacroLines.h"
#include "settings/ConfigFile.h"
#include "settings/IniFile.h"
#include "settings/RecordLayout.h"
#include "ui/UiTexts.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

namespace qx17::cli {

namespace {

// The record's fields, their offsets and lengths come from the one field
// table (settings/RecordLayout.h); the document names them the same way.
using ByteField = RecordField;

// Maps an index into kDocumentLanguages to the section name that language's labels use in the
// label file.
std::string languageSection(std::size_t languageIndex) {
    return std::string(uiTexts(languageFromCode(kDocumentLanguages[languageIndex])).languageSection);
}

// A macro name as the window takes it from its name box: without the
// blanks and tabs at its ends.
std::string trimmedName(std::string_view name) {
    // Only space and tab count as blanks here; any other whitespace at the ends stays part of the
    // name.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

// Two lowercase digits per byte, high nibble first, so {0x3A, 0x05} becomes "3a05";
// readMacroImages reads the same layout back.
std::string hexOf(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// ---------------------------------------------------------------------------
// Reading a document: every check adds to the error list and goes on, so one
// run names every problem.
class Checker {
public:
    // Errors are kept in the order found; each path is a JSON pointer such as
    // "/record/keyConfig1/x".
    void fail(const std::string& path, std::string message) { m_errors.push_back({path, std::move(message)}); }
    // Called only when fromDocument returns, to hand every gathered error to the caller at once.
    std::vector<DocumentError> take() { return std::move(m_errors); }
    bool failed() const { return !m_errors.empty(); }
    std::size_t errorCount() const { return m_errors.size(); }

    // The member `key` of `object`, or nullptr after an error when missing.
    const Json* member(const Json& object, const std::string& path, std::string_view key) {
        const auto it = object.find(std::string(key));
        if (it == object.end()) {
            fail(path + "/" + std::string(key), "missing");
            return nullptr;
        }
        return &*it;
    }

    bool isObject(const Json& value, const std::string& path) {
        if (value.is_object()) return true;
        fail(path, "must be an object");
        return false;
    }

    // Members other than the expected ones are typing mistakes: name them.
    template <typename Names>
    void noOtherMembers(const Json& object, const std::string& path, const Names& names) {
        // Every member of the object is compared against names, which may be any range of strings
        // or string views; the key is escaped so the reported path stays a valid pointer.
        for (const auto& [key, value] : object.items()) {
            if (std::find(std::begin(names), std::end(names), key) == std::end(names))
                fail(path + "/" + pointerEscape(key), "unknown field");
        }
    }

    // Only JSON integers pass, so 3.0 fails. An unsigned value above the int64 maximum is clamped
    // to that maximum and then fails the range test rather than wrapping. For example, 300 against
    // 0..255 yields "must be a whole number from 0 to 255".
    std::optional<std::int64_t> integer(const Json& value, const std::string& path, std::int64_t low,
                                        std::int64_t high) {
        if (value.is_number_integer()) {
            const std::int64_t n = value.is_number_unsigned()
                                       ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                             value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                                       : value.get<std::int64_t>();
            if (n >= low && n <= high) return n;
        }
        fail(path, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }

    // A text that goes into an INI file as one value: no line breaks, no NUL.
    std::optional<std::string> iniText(const Json& value, const std::string& path) {
        if (!value.is_string()) {
            fail(path, "must be a text");
            return std::nullopt;
        }
        const std::string& text = value.get_ref<const std::string&>();
        // The view is built with length 3 so the NUL is part of the search set; a plain literal
        // would stop at it and test only CR and LF.
        if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            fail(path, "must not contain line breaks");
            return std::nullopt;
        }
        return text;
    }

    // Fills the bytes of one field.
    void bytes(const Json& value, const std::string& path, const ByteField& field, std::uint8_t* out) {
        // A scalar field is one byte at field.offset, relative to the block pointer the caller
        // passes.
        if (field.scalar) {
            if (auto n = integer(value, path, 0, 255)) out[field.offset] = static_cast<std::uint8_t>(*n);
            return;
        }
        // The field's count bytes form rows of group numbers. With count 12 and group 3, the
        // document needs 4 rows of 3, and element (i, j) goes to offset + i*3 + j. A bad element
        // leaves its byte unchanged and only records an error.
        const std::size_t rows = field.count / field.group;
        if (!value.is_array() || value.size() != rows) {
            fail(path, "must be a list of " + std::to_string(rows) +
                           (field.group == 1 ? " numbers" : " lists of " + std::to_string(field.group) + " numbers"));
            return;
        }
        for (std::size_t i = 0; i < rows; ++i) {
            const std::string rowPath = path + "/" + std::to_string(i);
            if (field.group == 1) {
                if (auto n = integer(value[i], rowPath, 0, 255)) out[field.offset + i] = static_cast<std::uint8_t>(*n);
                continue;
            }
            if (!value[i].is_array() || value[i].size() != field.group) {
                fail(rowPath, "must be a list of " + std::to_string(field.group) + " numbers");
                continue;
            }
            for (std::size_t j = 0; j < field.group; ++j) {
                if (auto n = integer(value[i][j], rowPath + "/" + std::to_string(j), 0, 255))
                    out[field.offset + i * field.group + j] = static_cast<std::uint8_t>(*n);
            }
        }
    }

    // JSON Pointer escaping: '~' becomes "~0" and '/' becomes "~1", so the key "a/b" appears in a
    // path as "a~1b".
    static std::string pointerEscape(std::string_view key) {
        std::string escaped;
        for (char c : key) {
            if (c == '~')
                escaped += "~0";
            else if (c == '/')
                escaped += "~1";
            else
                escaped += c;
        }
        return escaped;
    }

private:
    std::vector<DocumentError> m_errors;
};

// The names of a field table, in table order, as the allowed member list for noOtherMembers.
template <std::size_t N>
std::array<std::string_view, N> fieldNames(const std::array<ByteField, N>& fields) {
    std::array<std::string_view, N> names;
    for (std::size_t i = 0; i < N; ++i) names[i] = fields[i].name;
    return names;
}

// block points at the start of one key configuration inside the record, and kKeyConfigFields
// offsets count from there; recordJson uses the same base when writing.
void readKeyConfig(Checker& check, const Json& value, const std::string& path, std::uint8_t* block) {
    if (!check.isObject(value, path)) return;
    check.noOtherMembers(value, path, fieldNames(kKeyConfigFields));
    for (const ByteField& field : kKeyConfigFields) {
        const std::string fieldPath = path + "/" + std::string(field.name);
        if (const Json* member = check.member(value, path, field.name)) check.bytes(*member, fieldPath, field, block);
    }
}

// Each slot must be exactly kMacroImageSize*2 hex digits. Every two-character pair is parsed as
// one base-16 byte, and upper- and lower-case digits are both accepted.
void readMacroImages(Checker& check, const Json& value, const std::string& path, SettingsRecord& record) {
    if (!value.is_array() || value.size() != kMacroSlots) {
        check.fail(path, "must be a list of " + std::to_string(kMacroSlots) + " texts");
        return;
    }
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
        const std::string slotPath = path + "/" + std::to_string(slot);
        const Json& image = value[slot];
        if (!image.is_string() || image.get_ref<const std::string&>().size() != kMacroImageSize * 2) {
            check.fail(slotPath, "must be a text of " + std::to_string(kMacroImageSize * 2) + " hexadecimal digits");
            continue;
        }
        const std::string& text = image.get_ref<const std::string&>();
        for (std::size_t i = 0; i < kMacroImageSize; ++i) {
            unsigned byte = 0;
            const auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, byte, 16);
            // The end test needs both characters of the pair consumed, so "3g" fails even though
            // "3" alone parses. The slot's remaining bytes are skipped after the first bad pair.
            if (ec != std::errc() || end != text.data() + 2 * i + 2) {
                check.fail(slotPath,
                           "must be a text of " + std::to_string(kMacroImageSize * 2) + " hexadecimal digits");
                break;
            }
            record.macroImage(slot)[i] = static_cast<std::uint8_t>(byte);
        }
    }
}

void readRecord(Checker& check, const Json& value, const std::string& path, SettingsRecord& record) {
    if (!check.isObject(value, path)) return;
    // Allowed members are the two key configurations, the macro images and every field of
    // kRecordFields.
    std::vector<std::string_view> names{"keyConfig1", "keyConfig2", "macroImages"};
    for (const ByteField& field : kRecordFields) names.push_back(field.name);
    check.noOtherMembers(value, path, names);
    std::uint8_t* bytes = record.bytes();
    if (const Json* m = check.member(value, path, "keyConfig1"))
        readKeyConfig(check, *m, path + "/keyConfig1", bytes + kKeyConfig1Offset);
    if (const Json* m = check.member(value, path, "keyConfig2"))
        readKeyConfig(check, *m, path + "/keyConfig2", bytes + kKeyConfig2Offset);
    if (const Json* m = check.member(value, path, "macroImages"))
        readMacroImages(check, *m, path + "/macroImages", record);
    // kRecordFields offsets count from the start of the record, so the unshifted bytes pointer is
    // passed.
    for (const ByteField& field : kRecordFields) {
        if (const Json* m = check.member(value, path, field.name))
            check.bytes(*m, path + "/" + std::string(field.name), field, bytes);
    }
}

void readLabelSets(Checker& check, const Json& value, const std::string& path, Configuration& out) {
    if (!check.isObject(value, path)) return;
    check.noOtherMembers(value, path, kDocumentLanguages);
    for (std::size_t language = 0; language < kDocumentLanguages.size(); ++language) {
        const Json* set = check.member(value, path, kDocumentLanguages[language]);
        if (!set) continue;
        const std::string setPath = path + "/" + std::string(kDocumentLanguages[language]);
        if (!check.isObject(*set, setPath)) continue;
        check.noOtherMembers(*set, setPath, kLabelKeys);
        for (std::size_t i = 0; i < kLabelCount; ++i) {
            if (const Json* label = check.member(*set, setPath, kLabelKeys[i])) {
                if (auto text = check.iniText(*label, setPath + "/" + std::string(kLabelKeys[i])))
                    out.labels[language][i] = std::move(*text);
            }
        }
    }
}

void readSkin(Checker& check, const Json& value, const std::string& path, Configuration& out) {
    if (!check.isObject(value, path)) return;
    check.noOtherMembers(value, path, std::array<std::string_view, 2>{"path", "textColour"});
    if (const Json* p = check.member(value, path, "path")) {
        if (auto text = check.iniText(*p, path + "/path")) out.skinPath = std::move(*text);
    }
    const Json* colour = check.member(value, path, "textColour");
    if (!colour || colour->is_null()) return;
    const std::string colourPath = path + "/textColour";
    if (!colour->is_object()) {
        check.fail(colourPath, "must be an object with red, green and blue, or null");
        return;
    }
    constexpr std::array<std::string_view, 3> kParts{"red", "green", "blue"};
    check.noOtherMembers(*colour, colourPath, kParts);
    TextColour rgb;
    std::array<std::uint8_t*, 3> targets{&rgb.red, &rgb.green, &rgb.blue};
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        if (const Json* part = check.member(*colour, colourPath, kParts[i])) {
            if (auto n = check.integer(*part, colourPath + "/" + std::string(kParts[i]), 0, 255))
                *targets[i] = static_cast<std::uint8_t>(*n);
        }
    }
    // Assigned even if a part failed; the document is refused anyway, because the failure is in
    // the error list.
    out.textColour = rgb;
}

void readMacros(Checker& check, const Json& value, const std::string& path, Configuration& out) {
    if (!value.is_array()) {
        check.fail(path, "must be a list");
        return;
    }
    constexpr std::array<std::string_view, 3> kMembers{"name", "loopCount", "lines"};
    // The list-length check at the end needs every name read correctly, so it runs only when no
    // error arose inside the macro list.
    const std::size_t errorsBefore = check.errorCount();
    for (std::size_t k = 0; k < value.size(); ++k) {
        const std::string macroPath = path + "/" + std::to_string(k);
        const Json& entry = value[k];
        if (!check.isObject(entry, macroPath)) continue;
        check.noOtherMembers(entry, macroPath, kMembers);
        ExportedMacro macro;
        if (const Json* name = check.member(entry, macroPath, "name")) {
            if (auto text = check.iniText(*name, macroPath + "/name")) {
                // Trimmed as the window trims a new name: a section name keeps
                // no blanks at its ends, so one written with them is never
                // found again.
                *text = trimmedName(*text);
                // A section name: not blank, no bracket that would end it early.
                if (text->empty())
                    check.fail(macroPath + "/name", "must not be blank");
                else if (text->find_first_of("[]") != std::string::npos)
                    check.fail(macroPath + "/name", "must not contain [ or ]");
                else if (utf16Length(*text) > MacroStore::kNameLimit)
                    check.fail(macroPath + "/name", "\"" + *text + "\" is longer than " +
                                                        std::to_string(MacroStore::kNameLimit) + " characters");
                else if (std::any_of(out.macros.begin(), out.macros.end(),
                                     [&](const ExportedMacro& m) { return sameMacroName(m.name, *text); }))
                    check.fail(macroPath + "/name", "\"" + *text + "\" is there twice (names ignore letter case)");
                // The name is stored even when a check above failed, so later entries are still
                // compared against it for duplicates.
                macro.name = std::move(*text);
            }
        }
        if (const Json* loop = check.member(entry, macroPath, "loopCount")) {
            // The full int32 range is accepted; writeConfiguration writes the number back as
            // decimal text.
            if (auto n = check.integer(*loop, macroPath + "/loopCount", std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()))
                macro.loopCount = static_cast<std::int32_t>(*n);
        }
        if (const Json* lines = check.member(entry, macroPath, "lines")) {
            if (!lines->is_array()) {
                check.fail(macroPath + "/lines", "must be a list of texts");
            } else {
                for (std::size_t i = 0; i < lines->size(); ++i) {
                    const std::string linePath = macroPath + "/lines/" + std::to_string(i);
                    auto text = check.iniText((*lines)[i], linePath);
                    if (!text) continue;
                    // Length is measured in UTF-16 units, the same measure as the name limit
                    // above.
                    if (utf16Length(*text) > MacroStore::kValueLimit) {
                        check.fail(linePath, "is longer than " + std::to_string(MacroStore::kValueLimit) +
                                                 " characters, more than the program reads of a line");
                        continue;
                    }
                    macro.lines.push_back(std::move(*text));
                }
            }
        }
        // Pushed even when parts of it failed, so out.macros stays index-aligned with the
        // document's list, and names[listed] below matches "/macros/<listed>".
        out.macros.push_back(std::move(macro));
    }
    // The macro list reads only the start of the names' list; a macro beyond
    // it would be in the file but in no list and no slot.
    std::vector<std::string> names;
    for (const ExportedMacro& macro : out.macros) names.push_back(macro.name);
    // walkSectionList returns the names the list reaches. If it reaches 5 of 7 names, the error is
    // placed at /macros/5/name and names the sixth macro.
    const std::size_t listed = MacroStore::walkSectionList(names).size();
    if (check.errorCount() == errorsBefore && listed < names.size())
        check.fail(path + "/" + std::to_string(listed) + "/name",
                   "\"" + names[listed] + "\" would not be in the macro list: it lists the names only as far as " +
                       std::to_string(MacroStore::kListWalkLimit) +
                       " characters (each name counts one more); shorten the names of the macros");
}

}  // namespace

// The mirror of Checker::bytes. A scalar gives one number, group 1 gives a flat list, and larger
// groups give rows; for example, count 6 with group 2 gives [[a, b], [c, d], [e, f]].
Json bytesJson(const std::uint8_t* bytes, const RecordField& field) {
    if (field.scalar) return bytes[field.offset];
    Json list = Json::array();
    for (std::size_t i = 0; i < field.count; i += field.group) {
        if (field.group == 1) {
            list.push_back(bytes[field.offset + i]);
        } else {
            Json row = Json::array();
            for (std::size_t j = 0; j < field.group; ++j) row.push_back(bytes[field.offset + i + j]);
            list.push_back(row);
        }
    }
    return list;
}

// The key configuration fields are read relative to each block's offset. The macro images become
// one hex text per slot, and the remaining fields are read from the record start, the same layout
// readRecord expects.
Json recordJson(const SettingsRecord& record) {
    Json json;
    const std::uint8_t* bytes = record.bytes();
    for (const auto& [name, offset] :
         {std::pair{"keyConfig1", kKeyConfig1Offset}, std::pair{"keyConfig2", kKeyConfig2Offset}}) {
        Json block;
        for (const RecordField& field : kKeyConfigFields)
            block[std::string(field.name)] = bytesJson(bytes + offset, field);
        json[name] = block;
    }
    Json images = Json::array();
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot)
        images.push_back(hexOf(bytes + kMacroAreaOffset + slot * kMacroImageSize, kMacroImageSize));
    json["macroImages"] = images;
    for (const RecordField& field : kRecordFields) json[std::string(field.name)] = bytesJson(bytes, field);
    return json;
}

// The config file must be exactly kConfigFileSize bytes: byte 0 is the first-run flag and the next
// kSettingsRecordSize bytes are the record. Any failure to read it is reported as NotFound.
Result<Configuration> readConfiguration(const AppPaths& paths) {
    Configuration configuration;
    auto bytes = readWholeFile(paths.configFile());
    if (!bytes) return makeError(ErrorCode::NotFound, "cannot read " + paths.configFile().string());
    if (bytes->size() != kConfigFileSize)
        return makeError(ErrorCode::BadFormat, paths.configFile().string() + " is " + std::to_string(bytes->size()) +
                                                   " bytes long, not " + std::to_string(kConfigFileSize));
    configuration.firstRunFlag = (*bytes)[0];
    std::copy_n(bytes->begin() + 1, kSettingsRecordSize, configuration.record.bytes());

    auto ini = IniFile::load(paths.labelFile(), labelFileCodePage());
    if (!ini) return makeError(ErrorCode::Io, "cannot read " + paths.labelFile().string() + ": " + ini.error().message);
    configuration.languageCode = readLanguageCode(*ini);
    const SkinValues skin = readSkinValues(*ini);
    configuration.skinPath = skin.path;
    // One colour key alone is enough to give a colour, built from all three values; with none of
    // them the configuration keeps no colour and the document shows null.
    if (!skin.red.empty() || !skin.green.empty() || !skin.blue.empty())
        configuration.textColour =
            TextColour{colourComponent(skin.red), colourComponent(skin.green), colourComponent(skin.blue)};
    for (std::size_t language = 0; language < kDocumentLanguages.size(); ++language)
        configuration.labels[language] = readLabels(*ini, languageSection(language));

    // Every section, also those the window's list does not reach, so an
    // export -> import keeps every macro; a file that cannot be read is no
    // empty list of macros.
    const MacroStore store(paths.macroFile());
    auto macros = store.readEverySection();
    if (!macros) return makeError(ErrorCode::Io, "cannot read the macros: " + macros.error().message);
    configuration.readWarnings = store.problems();
    for (const StoredMacro& stored : *macros) {
        // A blank-named section is left out because fromDocument refuses blank names, so exporting
        // it would produce a document that import rejects.
        if (trimmedName(stored.name).empty()) {
            configuration.readWarnings.push_back(paths.macroFile().filename().string() +
                                                 ": a section without a name was left out (a macro needs a name)");
            continue;
        }
        configuration.macros.push_back({stored.name, leadingNumber(stored.loopText), stored.lines});
    }
    return configuration;
}

// The member names and nesting here are exactly the ones fromDocument requires; format and version
// are checked first on the way back in.
Json toDocument(const Configuration& c) {
    Json document;
    document["format"] = kDocumentFormat;
    document["version"] = kDocumentVersion;
    document["firstRunFlag"] = c.firstRunFlag;

    document["record"] = recordJson(c.record);

    document["language"] = c.languageCode;
    Json skin;
    skin["path"] = c.skinPath;
    skin["textColour"] =
        c.textColour ? Json{{"red", c.textColour->red}, {"green", c.textColour->green}, {"blue", c.textColour->blue}}
                     : Json(nullptr);
    document["skin"] = skin;

    Json labels;
    for (std::size_t language = 0; language < kDocumentLanguages.size(); ++language) {
        Json set;
        for (std::size_t i = 0; i < kLabelCount; ++i) set[std::string(kLabelKeys[i])] = c.labels[language][i];
        labels[std::string(kDocumentLanguages[language])] = set;
    }
    document["labels"] = labels;

    Json macros = Json::array();
    for (const ExportedMacro& macro : c.macros)
        macros.push_back(Json{{"name", macro.name}, {"loopCount", macro.loopCount}, {"lines", macro.lines}});
    document["macros"] = macros;
    return document;
}

namespace {

// Indents two spaces per level. A non-empty object puts one member per line. An array of scalars
// only stays on one line, like [1, 2, 3], while an array holding objects or arrays puts one
// element per line. Empty containers and scalars are dumped compactly, and invalid UTF-8 is
// replaced instead of throwing.
void writeText(const Json& value, int depth, std::string& out) {
    const auto dumpScalar = [](const Json& scalar) {
        return scalar.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    // Members sit one level deeper than the closing bracket: at depth 1 they get 4 spaces and the
    // bracket gets 2.
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ",\n";
            first = false;
            out += indent + dumpScalar(Json(key)) + ": ";
            writeText(member, depth + 1, out);
        }
        out += "\n" + closing + "}";
    } else if (value.is_array() && !value.empty()) {
        const bool flat = std::none_of(value.begin(), value.end(), [](const Json& e) { return e.is_structured(); });
        out += flat ? "[" : "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (flat) {
                out += i ? ", " : "";
                out += dumpScalar(value[i]);
            } else {
                out += (i ? ",\n" : "") + indent;
                writeText(value[i], depth + 1, out);
            }
        }
        out += flat ? "]" : "\n" + closing + "]";
    } else {
        out += dumpScalar(value);
    }
}

}  // namespace

// Ends the text with a newline, so a written file ends with one.
std::string documentText(const Json& document) {
    std::string text;
    writeText(document, 0, text);
    return text + "\n";
}

ParsedDocument fromDocument(const Json& document) {
    Checker check;
    Configuration c;
    if (!document.is_object()) {
        check.fail("", "the document must be a JSON object");
        return {std::nullopt, check.take()};
    }
    // A document of another format or version is not read any further: its
    // fields may mean something else.
    const Json* format = check.member(document, "", "format");
    // A missing format is already reported by member. A wrong type or value adds its own error,
    // and the version check still runs so both problems are named.
    if (format && (!format->is_string() || *format != kDocumentFormat))
        check.fail("/format", "must be \"" + std::string(kDocumentFormat) + "\"");
    if (const Json* version = check.member(document, "", "version")) {
        if (!version->is_number_integer() || *version != kDocumentVersion)
            check.fail("/version", "version " + version->dump() + " is not supported (this program reads version " +
                                       std::to_string(kDocumentVersion) + ")");
    }
    // On a format or version error, nothing else is checked, so the only messages are these.
    if (check.failed()) return {std::nullopt, check.take()};

    constexpr std::array<std::string_view, 8> kMembers{"format",   "version", "firstRunFlag", "record",
                                                       "language", "skin",    "labels",       "macros"};
    check.noOtherMembers(document, "", kMembers);
    if (const Json* flag = check.member(document, "", "firstRunFlag")) {
        if (auto n = check.integer(*flag, "/firstRunFlag", 0, 255)) c.firstRunFlag = static_cast<std::uint8_t>(*n);
    }
    if (const Json* record = check.member(document, "", "record")) readRecord(check, *record, "/record", c.record);
    if (const Json* language = check.member(document, "", "language")) {
        if (auto text = check.iniText(*language, "/language")) c.languageCode = std::move(*text);
    }
    if (const Json* skin = check.member(document, "", "skin")) readSkin(check, *skin, "/skin", c);
    if (const Json* labels = check.member(document, "", "labels")) readLabelSets(check, *labels, "/labels", c);
    if (const Json* macros = check.member(document, "", "macros")) readMacros(check, *macros, "/macros", c);

    // A record whose bytes all read must also keep the rules the window and
    // `set` keep; the sensor is not known here, so levels are judged against
    // the widest DPI scale (and again by `apply` against the mouse's).
    if (!check.failed()) {
        // Runs only when every byte read correctly, so rule messages never repeat a field already
        // reported as malformed.
        for (const RuleBreak& broken : checkRecord(c.record, std::nullopt))
            check.fail("/record/" + broken.field, broken.message);
    }
    // Errors from checkRecord also refuse the whole document; no partial Configuration is
    // returned.
    if (check.failed()) return {std::nullopt, check.take()};
    return {std::move(c), {}};
}

namespace {

// record.ini with the document's macros in place of its own, in the file's
// own encoding (comments before the first section stay). Read in the code
// page of the language it was written for, written for the language of the
// document.
Result<IniFile> replacedMacroFile(const AppPaths& paths, const Configuration& c, WriteReport& report) {
    const MacroStore store(paths.macroFile());
    auto file = store.load();
    if (!file)
        return makeError(ErrorCode::Io, "the macros were not replaced, nothing was imported: " + file.error().message);
    // Sets the encoding used when writing to the one for the document's language code.
    file->setLegacyDefault(legacyEncodingForLanguage(c.languageCode));
    // Every existing section is removed, and the document's macros are written back below. A name
    // matched case-insensitively by some document macro gets no warning; blank-named sections
    // disappear without one.
    for (const std::string& name : file->sectionNames()) {
        file->removeSection(name);
        const bool kept = std::any_of(c.macros.begin(), c.macros.end(),
                                      [&](const ExportedMacro& m) { return sameMacroName(m.name, name); });
        if (!kept && !name.empty())
            report.warnings.push_back("the macro \"" + name + "\" is not in the document and was removed");
    }
    // Each macro becomes its own section with MacroLoopTimes, ItemCount and Item0..ItemN-1; two
    // lines give Item0 and Item1.
    for (const ExportedMacro& macro : c.macros) {
        file->write(macro.name, "MacroLoopTimes", std::to_string(macro.loopCount));
        file->write(macro.name, "ItemCount", std::to_string(macro.lines.size()));
        for (std::size_t i = 0; i < macro.lines.size(); ++i)
            file->write(macro.name, "Item" + std::to_string(i), macro.lines[i]);
    }
    return file;
}

}  // namespace

// c is changed here: the macro images of its record are rebuilt before the record is written.
Result<WriteReport> writeConfiguration(const AppPaths& paths, Configuration& c, const SettingsFolder::Lock& held,
                                       FileOps& ops) {
    WriteReport report;

    auto macroFile = replacedMacroFile(paths, c, report);
    if (!macroFile) return macroFile.error();
    IniFile& macros = *macroFile;

    // The images the mouse plays, rebuilt from those macros slot by slot as
    // "Confirm" does; slots after the last macro keep the document's images.
    for (std::size_t k = 0; k < c.macros.size(); ++k) {
        const ExportedMacro& macro = c.macros[k];
        // A macro past the last slot stays in the macro file but has no image; its slot count is
        // kMacroSlots.
        if (k >= kMacroSlots) {
            report.warnings.push_back("macro \"" + macro.name + "\" has no slot: the mouse holds 12 macros");
            continue;
        }
        // buildImage writes straight into slot k of c.record and returns how many events did not
        // fit; the loop count is passed as text, as the window's field holds it.
        const std::size_t dropped = MacroImageBuilder::buildImage(
            std::to_string(macro.loopCount), static_cast<std::int32_t>(macro.lines.size()), macro.lines,
            MacroImage(c.record.macroImage(k), kMacroImageSize));
        if (dropped > 0)
            report.warnings.push_back("macro \"" + macro.name + "\" (slot " + std::to_string(k + 1) +
                                      ") does not fit: its last " + std::to_string(dropped) + " events were left out");
    }

    // str.ini: read first so sections the document does not cover stay.
    auto labels = IniFile::load(paths.labelFile(), labelFileCodePage());
    if (!labels)
        return makeError(ErrorCode::Io, "cannot read " + paths.labelFile().string() + ": " + labels.error().message);
    // The language, skin path and colour go into the skins section of the label file, which
    // readConfiguration reads them back from.
    labels->write(kSkinsSection, "Lan", c.languageCode);
    labels->write(kSkinsSection, "Path", c.skinPath);
    constexpr std::array<std::string_view, 3> kColourKeys{"RColor", "GColor", "BColor"};
    if (c.textColour) {
        const std::array<std::uint8_t, 3> rgb{c.textColour->red, c.textColour->green, c.textColour->blue};
        for (std::size_t i = 0; i < 3; ++i) labels->write(kSkinsSection, kColourKeys[i], std::to_string(rgb[i]));
    } else {
        // Removing all three keys makes readConfiguration see no colour again, so null
        // round-trips.
        for (std::string_view key : kColourKeys) labels->removeKey(kSkinsSection, key);
    }
    for (std::size_t language = 0; language < kDocumentLanguages.size(); ++language)
        writeLabels(*labels, languageSection(language), c.labels[language]);

    // The three files change together or not at all.
    const Bytes config = configFileBytes(c.record, c.firstRunFlag);
    SettingsFolder::Change change;
    change.config = std::string(config.begin(), config.end());
    change.labels = &*labels;
    change.macros = &macros;
    // The label and macro files are passed by pointer to in-function objects, which outlive the
    // commit call.
    if (auto saved = SettingsFolder(paths.settingsDir).commit(held, change, ops); !saved) return saved.error();
    return report;
}

}  // namespace qx17::cli
