/*
 * Name lookups over the layout tables: each returns the first field whose name matches exactly, or
 * nullptr when none does.
 */
#include "settings/RecordLayout.h"

#include <algorithm>

namespace qx17 {

namespace {

template <std::size_t N>
const RecordField* find(const std::array<RecordField, N>& fields, std::string_view name) {
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const RecordField& f) { return f.name == name; });
    // The pointer refers into the constexpr table, so it stays valid for the whole run.
    return it == fields.end() ? nullptr : &*it;
}

}  // namespace

const RecordField* recordField(std::string_view name) { return find(kRecordFields, name); }
const RecordField* keyConfigField(std::string_view name) { return find(kKeyConfigFields, name); }

}  // namespace qx17
