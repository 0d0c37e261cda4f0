#include "skins/SkinName.h"

#include <gtest/gtest.h>

#include <string>

namespace qx17 {
namespace {

// The "Path" of str.ini used to take absolute paths and "..", pointing the
// program at any folder on the disk.
TEST(SkinName, OnlyPlainFolderNamesAreSkinNames) {
    for (const std::string name : {"Default", "Dark Blue", "skin.v2", "Тёмный", "..hidden"})
        EXPECT_TRUE(isPlainSkinName(name)) << name;
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("../Default"), std::string("/etc"),
          std::string("a/b"), std::string("..\\..\\x"), std::string("tab\there"), std::string(256, 'a')})
        EXPECT_FALSE(isPlainSkinName(name)) << name;
}

}  // namespace
}  // namespace qx17
