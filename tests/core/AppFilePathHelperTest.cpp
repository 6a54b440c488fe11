#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "core/PackageRepair.h"

#include "KilledChild.h"

#include "device/ApplicationArchiver.h"
#include "device/PhoneMedia.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "support/TempContainer.h"
#include "support/TestArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class AppFilePathHelperTest : public testing::Test {
protected:
    AppFilePathHelperTest() { ns::resetSharedInstancesForTesting(); }
    ~AppFilePathHelperTest() override { ns::resetSharedInstancesForTesting(); }
    static AppFilePathHelper& helper() { return AppFilePathHelper::getInstance(); }
    static std::string documents(const std::string& relative)
    {
        return ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), relative);
    }
    static std::string caches(const std::string& relative)
    {
        return ns::stringByAppendingPathComponent(ns::Sandbox::cachesPath(), relative);
    }
    static void write(const std::string& path, const std::string& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(ns::writeFileAtomically(path, std::string_view(bytes)));
    }
    static std::string contents(const std::string& path) { return ns::readTextFile(path).value_or("<missing>"); }
    // The names in the folder, sorted.
    static std::vector<std::string> namesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempContainer m_container;
};

TEST_F(AppFilePathHelperTest, CreationMakesTheWorkingInstallAndDownloadFolders)
{
    EXPECT_FALSE(fs::exists(caches("IPA")));
    AppFilePathHelper& paths = helper();
    EXPECT_EQ(&paths, &AppFilePathHelper::getInstance());
    EXPECT_EQ(paths.getWorkingRootDirectory(), documents("CacheData"));
    EXPECT_EQ(paths.getZipIpaRootDirectory(), documents("IPA"));
    EXPECT_EQ(paths.getCacheIpaRootDirectory(), caches("IPA"));
    for (const std::string& folder : { documents("CacheData"), documents("IPA"), caches("IPA") })
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

TEST_F(AppFilePathHelperTest, FileNamesAreTheIdInDecimalADashAndTheVersion)
{
    AppFilePathHelper& paths = helper();
    EXPECT_EQ(paths.getIpaFilePathWith(12345, "1.0"), caches("IPA/12345-1.0.mp4"));
    EXPECT_EQ(paths.getIpaTempFilePathWith(12345, "1.0"), caches("IPA/12345-1.0.tmp"));
    EXPECT_EQ(paths.getIpaFilePathWith(std::numeric_limits<std::uint64_t>::max(), "2"),
        caches("IPA/18446744073709551615-2.mp4"));
    // A missing version is stored as an empty text.
    EXPECT_EQ(paths.getIpaFilePathWith(7, ""), caches("IPA/7-.mp4"));
    EXPECT_EQ(paths.getIpaFilePathWith(7, "1..2 beta"), caches("IPA/7-1..2 beta.mp4"));
    // Two items never share a file, however their id and version texts run together.
    EXPECT_NE(paths.getIpaFilePathWith(12, "3"), paths.getIpaFilePathWith(1, "23"));
    EXPECT_NE(paths.getInstallIpaPathWith(12, "3"), paths.getInstallIpaPathWith(1, "23"));
}

TEST_F(AppFilePathHelperTest, VersionsThatAreNotOnePathComponentAreRefused)
{
    AppFilePathHelper& paths = helper();
    write(*paths.getIpaFilePathWith(1, "x"), "download");
    for (const std::string& version : { "/"s, ".."s, "."s, "../../Documents/x"s, "1.0/evil"s, "1.0\0.mp4"s }) {
        ns::LogCapture log;
        EXPECT_EQ(paths.getIpaFilePathWith(1, version), std::nullopt) << version;
        EXPECT_EQ(paths.getIpaTempFilePathWith(1, version), std::nullopt) << version;
        EXPECT_EQ(paths.getInstallIpaPathWith(1, version), std::nullopt) << version;
        EXPECT_EQ(log.lines().size(), 3u) << version;
        EXPECT_TRUE(log.contains("refused the version of item 1")) << version;
    }
    EXPECT_TRUE(fs::is_empty(documents("IPA")));
}

// A file name must fit the file system (255 bytes), also as the longer name of the temporary file a copy is
// written under first: for item 12345 ("12345-" and ".mp4" around the version) a version of 232 bytes is the
// longest that does.
TEST_F(AppFilePathHelperTest, AVersionWhoseFileNameWouldBeTooLongIsRefused)
{
    AppFilePathHelper& paths = helper();
    const std::string longest(232, 'v');
    EXPECT_EQ(paths.getIpaFilePathWith(12345, longest), caches("IPA/12345-" + longest + ".mp4"));
    const std::string install = documents("IPA/12345-" + longest + ".mp4");
    write(*paths.getIpaFilePathWith(12345, longest), "download");
    EXPECT_EQ(paths.getInstallIpaPathWith(12345, longest), install);
    EXPECT_EQ(contents(install), "download");

    for (const std::string& version : { std::string(233, 'v'), std::string(240, '9') }) {
        ns::LogCapture log;
        EXPECT_EQ(paths.getIpaFilePathWith(12345, version), std::nullopt);
        EXPECT_EQ(paths.getIpaTempFilePathWith(12345, version), std::nullopt);
        EXPECT_EQ(paths.getInstallIpaPathWith(12345, version), std::nullopt);
        EXPECT_EQ(log.lines(),
            std::vector<std::string>(3, "AppFilePathHelper: refused the version of item 12345: the file name would be too long"));
    }
    // The id's digits count too.
    EXPECT_TRUE(paths.getIpaFilePathWith(1, std::string(236, 'v')));
    EXPECT_FALSE(paths.getIpaFilePathWith(12345, std::string(236, 'v')));
}

TEST_F(AppFilePathHelperTest, DownloadPathsAnswerNothingOnceTheDownloadFolderIsGone)
{
    AppFilePathHelper& paths = helper();
    fs::remove_all(caches("IPA"));
    EXPECT_EQ(paths.getIpaFilePathWith(12345, "1.0"), std::nullopt);
    EXPECT_EQ(paths.getIpaTempFilePathWith(12345, "1.0"), std::nullopt);

    // The install step still answers its path; there was nothing to copy.
    ns::LogCapture log;
    const std::string install = documents("IPA/12345-1.0.mp4");
    EXPECT_EQ(paths.getInstallIpaPathWith(12345, "1.0"), install);
    EXPECT_EQ(log.lines(),
        std::vector<std::string> { "AppFilePathHelper: the download of item 12345 is not there to install" });
    EXPECT_FALSE(fs::exists(install));
    // Not made again.
    EXPECT_FALSE(fs::exists(caches("IPA")));
}

// A marked package: a deflated entry large enough to be copied in several parts, and a stored one.
class InstallCopyTest : public AppFilePathHelperTest {
protected:
    InstallCopyTest()
    {
        const std::vector<test_archive::Entry> entries { { "Payload/A.app/A", 8, std::string(150000, 'b') },
            { "Payload/A.app/B", 0, "x" } };
        m_marked = test_archive::build(entries,
            std::string(PackageRepair::kStoreMarker.begin(), PackageRepair::kStoreMarker.end()))
                       .bytes;
        m_repaired
            = test_archive::build(test_archive::repaired(entries), std::string(PackageRepair::kRepairedComment)).bytes;
        write(*helper().getIpaFilePathWith(12345, "1.0"), m_marked);
    }
    static std::string install() { return documents("IPA/12345-1.0.mp4"); }
    static std::string download() { return caches("IPA/12345-1.0.mp4"); }
    // After a killed install: no install copy, or the whole repaired one; the next install leaves it repaired,
    // and no temporary file beside it. (The files are compared as a yes or no: a failure would print all of
    // their bytes.)
    void expectNothingOrTheRepairedCopyThenAnInstallCompletesIt(const std::string& when) const
    {
        EXPECT_TRUE(!fs::exists(install()) || contents(install()) == m_repaired) << when;
        EXPECT_EQ(helper().getInstallIpaPathWith(12345, "1.0"), install()) << when;
        EXPECT_TRUE(contents(install()) == m_repaired) << when;
        EXPECT_TRUE(contents(download()) == m_marked) << when;
        EXPECT_EQ(namesIn(documents("IPA")), std::vector<std::string> { "12345-1.0.mp4" }) << when;
    }

    std::string m_marked;
    std::string m_repaired;
};

TEST_F(InstallCopyTest, InstallCopiesTheDownloadAndRepairsTheCopyOnly)
{
    ns::LogCapture log;
    EXPECT_EQ(helper().getInstallIpaPathWith(12345, "1.0"), install());
    EXPECT_TRUE(contents(install()) == m_repaired);
    EXPECT_TRUE(contents(download()) == m_marked);
    EXPECT_EQ(std::distance(fs::directory_iterator(documents("IPA")), fs::directory_iterator()), 1); // nothing else
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(InstallCopyTest, AnInstallCopyThatIsThereIsKeptAndNotRepairedAgain)
{
    // Marked or not, what is at the install path was put there whole and repaired, and is not touched again.
    write(install(), m_marked);
    write(download(), "a newer download");
    ns::LogCapture log;
    EXPECT_EQ(helper().getInstallIpaPathWith(12345, "1.0"), install());
    EXPECT_TRUE(contents(install()) == m_marked);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(InstallCopyTest, AKillAtAnyWriteLeavesNoInstallCopyOrTheWholeRepairedOne)
{
    int kills = 0;
    for (int write = 1; write < 100; ++write) {
        fs::remove(install());
        const bool killed = killed_child::runKilledAtWrite(
            write, [] { AppFilePathHelper::getInstance().getInstallIpaPathWith(12345, "1.0"); });
        expectNothingOrTheRepairedCopyThenAnInstallCompletesIt("killed at write " + std::to_string(write));
        if (!killed)
            break;
        ++kills;
    }
    EXPECT_GT(kills, 3);
}

TEST_F(InstallCopyTest, AKillInsideTheCopyLeavesNoTruncatedInstallCopy)
{
    for (const std::uint64_t limit : { std::uint64_t { 1 }, std::uint64_t { 70000 }, m_marked.size() - 1 }) {
        fs::remove(install());
        EXPECT_TRUE(killed_child::runWithFileSizeLimit(
            limit, [] { AppFilePathHelper::getInstance().getInstallIpaPathWith(12345, "1.0"); }))
            << limit;
        expectNothingOrTheRepairedCopyThenAnInstallCompletesIt("copy stopped at " + std::to_string(limit));
    }
}

// What install copies killed part-way left in the install folder goes at start-up; nothing else does, however
// alike its name ("notes.txt.backup" is a name, a dot and six letters too).
TEST_F(AppFilePathHelperTest, StartUpRemovesTheTemporaryFilesOfKilledCopiesAndNothingElse)
{
    const std::vector<std::string> left { ns::atomicWriteTemporaryPath("12-1.0.mp4", "a1B2c3"),
        ns::atomicWriteTemporaryPath("7-2.mp4", "ZZZZZZ"), ns::atomicWriteTemporaryPath("7-.mp4", "000000") };
    const std::vector<std::string> kept { "12-1.0.mp4", "notes.txt.backup", "12-1.0.mp4.a1B2c3", "notes.a1B2c3",
        ns::atomicWriteTemporaryPath("12-1.0.mp4", "a1B2c"), ns::atomicWriteTemporaryPath("12-1.0.mp4", "a1B2c_"),
        ns::atomicWriteTemporaryPath("12-1.0.mp4", "a1B2c3d") };
    for (const auto& name : left)
        write(documents("IPA/" + name), "part of a copy");
    for (const auto& name : kept)
        write(documents("IPA/" + name), "kept");
    const std::string folder = ns::atomicWriteTemporaryPath("13-1.0.mp4", "Qw3Er5");
    fs::create_directories(documents("IPA/" + folder));
    helper();
    std::vector<std::string> expected = kept;
    expected.push_back(folder);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(documents("IPA")), expected);
}

// The same sweep covers every folder where the app writes files under an atomic write's temporary name, and
// nothing else there.
TEST_F(AppFilePathHelperTest, StartUpSweepsTheTemporariesOfEveryFolderTheAppWritesThemInto)
{
    const std::string folders[] = {
        ns::Sandbox::documentsPath(), // the settings, the seed database, packages repaired in place
        documents("Inbox"), // packages other applications handed over, repaired in place
        documents("Inbox/Mail/2024"), // and below it
        documents("IPA"), // install copies
        caches("IPA"), // the copies of backups and imports
        *device::PhoneMedia::localPath(device::ApplicationArchiver::kArchiveFolder), // the backups' archives
    };
    for (const std::string& folder : folders) {
        write(ns::atomicWriteTemporaryPath(folder + "/x", "abc123"), "left");
        write(folder + "/x", "kept");
    }
    helper();
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        std::vector<std::string> names = namesIn(folder);
        std::erase_if(names, [&](const std::string& name) { return fs::is_directory(folder + "/" + name); });
        EXPECT_EQ(names, std::vector<std::string> { "x" });
    }
}

TEST_F(AppFilePathHelperTest, PackagesInDocumentsThenAnywhereBelowTheInbox)
{
    AppFilePathHelper& paths = helper();
    EXPECT_EQ(paths.getAllIpaPathsInDocument(), std::vector<std::string> {});

    for (const char* name : { "b.ipa", "a.ipa", "c.IPA", "d.ipa.zip", "Inbox/x.ipa", "Inbox/deep/er/y.ipa",
             "Inbox/z.txt", "IPA/12345-1.0.mp4", "CacheData/w.ipa" })
        write(documents(name), "package");
    const std::vector<std::string> expected { documents("a.ipa"), documents("b.ipa"), documents("Inbox/deep/er/y.ipa"),
        documents("Inbox/x.ipa") };
    EXPECT_EQ(paths.getAllIpaPathsInDocument(), expected);
}

TEST_F(AppFilePathHelperTest, ResetTakesTheRootsOfTheNewSandbox)
{
    const std::string first = helper().getZipIpaRootDirectory();
    testing_support::TempContainer other;
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(helper().getZipIpaRootDirectory(), documents("IPA"));
    EXPECT_NE(helper().getZipIpaRootDirectory(), first);
    EXPECT_TRUE(fs::is_directory(caches("IPA")));
}

TEST_F(AppFilePathHelperTest, AfterAResetTheFirstCallsMayComeFromSeveralThreadsAtOnce)
{
    constexpr int kThreads = 4;
    std::vector<std::optional<std::string>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&answers, i] { answers[i] = AppFilePathHelper::getInstance().getIpaFilePathWith(9, "1"); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& answer : answers)
        EXPECT_EQ(answer, caches("IPA/9-1.mp4"));
}

} // namespace
