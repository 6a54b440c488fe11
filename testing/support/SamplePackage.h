#pragma once
// A small application package as the store ships it, for the tests of the package import: one deflated
// entry, "Payload/Notes.app/Info.plist", with the bundle identifier, the display name "笔记" and the version;
// when `marked`, every compression method lowered by one and the store's comment, which the import repairs.

#include <string>

namespace testing_support {

std::string samplePackage(const std::string& identifier, const std::string& version, bool marked);

} // namespace testing_support
