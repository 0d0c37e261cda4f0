#include "cli/DocumentInput.h"

#include "common/AtomicFile.h"

#include <new>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qx17::cli {

namespace {

// Thrown from the parser's callback to stop the parse at once.
struct Refusal {
    std::string message;
};

// Follows the parser through the document: where it is (for messages), how
// deep, and which keys the open objects already hold.
class Watcher {
public:
    explicit Watcher(const DocumentLimits& limits) : m_limits(limits) {}

    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                if (m_open.size() >= m_limits.maxDepth)
                    throw Refusal{"is nested more than " + std::to_string(m_limits.maxDepth) + " levels deep (at " +
                                  pathOf(m_open.size()) + ")"};
                m_open.push_back(Container{event == Json::parse_event_t::array_start, {}, 0, {}});
                break;
            case Json::parse_event_t::key: {
                Container& object = m_open.back();
                std::string key = parsed.get<std::string>();
                if (!object.keys.insert(key).second)
                    throw Refusal{"holds " + pathOf(m_open.size() - 1, "/" + escaped(key)) +
                                  " twice (a key may appear once in an object)"};
                object.key = std::move(key);
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                m_open.pop_back();
                elementDone();
                break;
            case Json::parse_event_t::value: elementDone(); break;
        }
        return true;
    }

private:
    struct Container {
        bool list;
        std::string key;                       // objects: the member being read
        std::size_t index;                     // lists: the element being read
        std::unordered_set<std::string> keys;  // objects: the members so far
    };

    void elementDone() {
        if (!m_open.empty() && m_open.back().list) ++m_open.back().index;
    }

    static std::string escaped(std::string_view key) {
        std::string out;
        for (char c : key) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
        return out;
    }

    // The JSON pointer of the element being read inside the first `levels` open containers.
    std::string pathOf(std::size_t levels, std::string path = {}) const {
        std::string prefix;
        for (std::size_t i = 0; i < levels; ++i)
            prefix += "/" + (m_open[i].list ? std::to_string(m_open[i].index) : escaped(m_open[i].key));
        path = prefix + path;
        return path.empty() ? "/" : path;
    }

    const DocumentLimits& m_limits;
    std::vector<Container> m_open;
};

}  // namespace

Result<Json> parseDocument(std::string_view text, const DocumentLimits& limits) {
    if (text.size() > limits.maxBytes)
        return makeError(ErrorCode::BadFormat, "is too large for a configuration (" + std::to_string(text.size()) +
                                                   " bytes, at most " + std::to_string(limits.maxBytes) + ")");
    try {
        Watcher watcher(limits);
        return Json::parse(text.begin(), text.end(), std::ref(watcher));
    } catch (const Refusal& refusal) {
        return makeError(ErrorCode::BadFormat, refusal.message);
    } catch (const Json::parse_error& e) {
        return makeError(ErrorCode::BadFormat, std::string("is not a JSON document: ") + e.what());
    } catch (const std::bad_alloc&) {
        return makeError(ErrorCode::BadFormat, "cannot be read: not enough memory");
    }
}

Result<Json> readDocumentFile(const std::filesystem::path& path, const DocumentLimits& limits) {
    // One byte over the limit is enough to know the file is too large.
    auto bytes = readWholeFile(path, limits.maxBytes);
    if (!bytes) return bytes.error();
    auto document =
        parseDocument(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), limits);
    if (!document) return makeError(document.error().code, path.string() + " " + document.error().message);
    return document;
}

}  // namespace qx17::cli
