/*
 * Checks SettingProfile's three text fields: a new profile holds "0" in each, an archive round
 * trip keeps empty, non-ASCII and unset values as they were, decoding a foreign archive applies no
 * defaults, and bytes that are not a profile archive decode to nothing. profileArchive builds such
 * an archive by hand, so decoding is tested apart from the class's own writer.
 */
#include "core/SettingProfile.h"

#include "foundation/KeyedArchive.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The bytes of an archive whose root is a SettingProfile with the given fields, as another writer of the
// settings file might have made it.
ns::Data profileArchive(const ns::Dictionary& fields)
{
    namespace ka = ns::keyed_archive;
    // The root object holds the given fields next to the class name and an object id, wrapped
    // under the root key of a top dictionary. Writing it as a binary property list gives empty
    // Data on failure, which the caller asserts against.
    ns::Value root(fields);
    root.set(std::string(ka::kClass), SettingProfile::kArchiveClassName);
    root.set(std::string(ka::kId), 1);
    ns::Value top;
    top.set(std::string(ka::kRootKey), root);
    ns::Value archive;
    archive.set(std::string(ka::kArchiver), ka::kArchiverName);
    archive.set(std::string(ka::kVersion), ka::kArchiveVersion);
    archive.set(std::string(ka::kTop), top);
    return ns::PropertyList::write(archive, ns::PropertyList::Format::Binary).value_or(ns::Data {});
}

TEST(SettingProfileTest, ANewProfileHoldsZeroTexts)
{
    const auto profile = ns::alloc<SettingProfile>()->init();
    EXPECT_EQ(profile->DeviceType, "0");
    EXPECT_EQ(profile->CategoryType, "0");
    EXPECT_EQ(profile->FreeOrPaid, "0");
}

TEST(SettingProfileTest, ArchiveRoundTripKeepsTheTextsAsTheyStand)
{
    const auto profile = ns::alloc<SettingProfile>()->init();
    profile->DeviceType = "";
    profile->CategoryType = "游戏 & <应用>";
    // FreeOrPaid is made unset rather than empty, so the round trip has to tell unset and ""
    // apart.
    profile->FreeOrPaid.reset();

    const std::optional<ns::Data> data = profile->archivedData();
    ASSERT_TRUE(data);
    const ns::Ref<SettingProfile> decoded = SettingProfile::unarchive(*data);
    ASSERT_TRUE(decoded);
    // Decoding yields a new object, not the one that was archived.
    EXPECT_NE(decoded, profile);
    EXPECT_EQ(decoded->DeviceType, "");
    EXPECT_EQ(decoded->CategoryType, "游戏 & <应用>");
    EXPECT_FALSE(decoded->FreeOrPaid.has_value());
}

TEST(SettingProfileTest, DecodingDoesNotStartFromTheZeroTexts)
{
    // CategoryType is written as a number and FreeOrPaid is left out, to show that neither falls
    // back to "0".
    const ns::Data data = profileArchive({ { "KEY_DeviceType", "2" }, { "KEY_CategoryType", 3 } });
    ASSERT_FALSE(data.empty());

    const ns::Ref<SettingProfile> decoded = SettingProfile::unarchive(data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->DeviceType, "2");
    EXPECT_FALSE(decoded->CategoryType.has_value()) << "a number under a text key is not a text";
    EXPECT_FALSE(decoded->FreeOrPaid.has_value()) << "a missing key stays unset, not \"0\"";
}

TEST(SettingProfileTest, BytesThatAreNoProfileGiveNothing)
{
    ns::LogCapture log;
    EXPECT_FALSE(SettingProfile::unarchive(ns::Data {}));
    // Only the binary property-list header with nothing after it, which is not a readable archive.
    EXPECT_FALSE(SettingProfile::unarchive(ns::Data { 'b', 'p', 'l', 'i', 's', 't', '0', '0' }));
    const std::optional<ns::Data> text = ns::KeyedArchiver::archivedDataWithRootObject(ns::Value("0"));
    ASSERT_TRUE(text);
    // A valid keyed archive whose root is a plain text value and not a SettingProfile.
    EXPECT_FALSE(SettingProfile::unarchive(*text)) << "an archive of another kind of value";
}

} // namespace
