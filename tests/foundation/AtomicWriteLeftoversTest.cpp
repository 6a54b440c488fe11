// The temporary files of atomic writes: how they are named, and the sweeps that remove the ones a killed
// process left behind, which must never take a file that merely looks alike.

#include "foundation/FileIO.h"
#include "support/TempContainer.h"
#include "support/WorkingFolderGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test works in the scratch folder of its own temporary container.
class AtomicWriteLeftoversTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return m_container.scratch() + "/" + name; }

    // A temporary file left as a write killed before its rename leaves it; answers its name.
    std::string leaveTemporaryOf(const std::string& name) const
    {
        // Creates the temporary file that an atomic write of name would use, writes 4 bytes and
        // closes it without the rename, as a killed write leaves it. Answers the bare file name so
        // it can be compared with listings.
        std::string temporary;
        const int fd = ns::createAtomicWriteTemporary(path(name), temporary);
        EXPECT_GE(fd, 0) << name;
        EXPECT_TRUE(ns::writeAllToDescriptor(fd, "half", 4));
        ::close(fd);
        return fs::path(temporary).filename().string();
    }
    void write(const std::string& name) const { std::ofstream(path(name)) << "other"; }

    // Lists the scratch folder sorted, so comparisons do not depend on directory order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_container.scratch()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    static std::vector<std::string> sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempContainer m_container;
};

// atomicWriteTarget answers the file a temporary name belongs to, or empty otherwise. A plain
// ".Ab12Cd" suffix without the marker is refused, and so are an empty target, an underscore in the
// suffix, and suffixes of five or seven characters.
TEST_F(AtomicWriteLeftoversTest, OnlyNamesWithTheMarkerAreTemporaryFiles)
{
    struct Case {
        std::string name;
        std::string target;
    };
    const Case cases[] = {
        { ns::atomicWriteTemporaryPath("settings.plist", "Ab12Cd"), "settings.plist" },
        { ns::atomicWriteTemporaryPath("12-1.0.mp4", "000000"), "12-1.0.mp4" },
        // Files of the user's own or of other programs, however alike.
        { "notes.txt.backup", "" },
        { "notes.txt.Ab12Cd", "" },
        { "12-1.0.mp4.a1B2c3", "" },
        { ns::atomicWriteTemporaryPath("", "Ab12Cd"), "" },
        { ns::atomicWriteTemporaryPath("x", "Ab12C_"), "" },
        { ns::atomicWriteTemporaryPath("x", "Ab12C"), "" },
        { ns::atomicWriteTemporaryPath("x", "Ab12Cde"), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ns::atomicWriteTarget(c.name), c.target) << c.name;
}

TEST_F(AtomicWriteLeftoversTest, TheSweepsTakeTheLeftoversAndNothingElse)
{
    // Two leftovers for different targets, so the single-target sweep can be shown to take only
    // its own.
    const std::string settings = leaveTemporaryOf("settings.plist");
    const std::string package = leaveTemporaryOf("12-1.0.mp4");
    const std::vector<std::string> lookalikes { "settings.plist", "notes.txt", "notes.txt.backup", "notes.txt.Ab12Cd",
        "settings.plist.Ab12Cd" };
    for (const auto& name : lookalikes)
        write(name);
    // A folder named like a temporary file must survive both sweeps, as must every look-alike
    // file.
    fs::create_directory(path(ns::atomicWriteTemporaryPath("folder", "Ab12Cd")));
    std::vector<std::string> kept = lookalikes;
    kept.push_back(ns::atomicWriteTemporaryPath("folder", "Ab12Cd"));

    // Sweeping for settings.plist removes only that target's leftover. The mp4's leftover stays
    // until the folder sweep below.
    ns::removeAtomicWriteLeftovers(path("settings.plist"));
    std::vector<std::string> expected = kept;
    expected.push_back(package);
    EXPECT_EQ(names(), sorted(expected));

    ns::removeAtomicWriteLeftoversInFolder(m_container.scratch());
    EXPECT_EQ(names(), sorted(kept));
}

TEST_F(AtomicWriteLeftoversTest, APathWithoutAFolderIsSweptInTheWorkingFolder)
{
    const std::string left = leaveTemporaryOf("k.zip");
    write("k.zip.backup");
    // The guard makes scratch the working folder for this scope, so the bare name "k.zip" is swept
    // there and "k.zip.backup" stays.
    const testing_support::WorkingFolderGuard inScratch(m_container.scratch());
    ns::removeAtomicWriteLeftovers("k.zip");
    EXPECT_EQ(names(), std::vector<std::string> { "k.zip.backup" });
}

TEST_F(AtomicWriteLeftoversTest, AWriteLeavesNoTemporaryFileAndANameTooLongForOneFailsCleanly)
{
    ASSERT_TRUE(ns::writeFileAtomically(path("settings.plist"), std::string_view("whole")));
    EXPECT_EQ(names(), std::vector<std::string> { "settings.plist" });
    // A target whose temporary file's name is longer than a file system holds cannot be written atomically.
    const std::string longest(255, 'v');
    EXPECT_FALSE(ns::writeFileAtomically(path(longest), std::string_view("whole")));
    EXPECT_EQ(names(), std::vector<std::string> { "settings.plist" });
}

} // namespace
