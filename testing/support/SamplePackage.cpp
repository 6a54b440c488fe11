/*
 * Builds a one-entry ZIP package: a binary property list holding the identifier, the display name
 * and the version is deflated and stored under the app's Info.plist path, with its real CRC-32 and
 * uncompressed size.
 */
#include "support/SamplePackage.h"

#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "support/TestArchive.h"

#include <cstdint>

namespace testing_support {

std::string samplePackage(const std::string& identifier, const std::string& version, bool marked)
{
    const auto info = ns::PropertyList::write(ns::Value(ns::Dictionary { { "CFBundleIdentifier", ns::Value(identifier) },
                                                  { "CFBundleDisplayName", ns::Value("笔记") },
                                                  { "CFBundleShortVersionString", ns::Value(version) } }),
        ns::PropertyList::Format::Binary);
    const std::string plain(info->begin(), info->end());
    // Method 8 is deflate, and a marked package records 7 instead; the data stay deflated either
    // way.
    const test_archive::Entry entry { "Payload/Notes.app/Info.plist", static_cast<std::uint16_t>(marked ? 7 : 8),
        test_archive::rawDeflate(plain), "", "", static_cast<std::uint32_t>(plain.size()), test_archive::checksumOf(plain) };
    return test_archive::build({ entry }, marked ? "ZVSM" : "").bytes;
}

} // namespace testing_support
