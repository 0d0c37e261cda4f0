#pragma once
// A key naming whose names the test chooses; unknown codes have no name.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "buttons/KeyNaming.h"

namespace qx17::test {

class FakeKeyNaming final : public KeyNaming {
public:
    FakeKeyNaming() = default;
    FakeKeyNaming(std::initializer_list<std::pair<const int, std::string>> names) : m_names(names) {}

    void setName(int evdevCode, std::string name) { m_names[evdevCode] = std::move(name); }

    std::string nameOfScanCode(int evdevCode) const override {
        const auto it = m_names.find(evdevCode);
        return it == m_names.end() ? std::string{} : it->second;
    }

private:
    std::map<int, std::string> m_names;
};

}  // namespace qx17::test
