// The start-up's sweep of the temporary files that writes killed part-way left: in every folder where the app
// writes files under an atomic write's temporary name, and nothing else there.

#include "core/AppFilePathHelper.h"
#include "device/ApplicationArchiver.h"
#include "device/PhoneMedia.h"
#include "foundation/FileIO.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace start_up_sweep_tests {

namespace fs = std::filesystem;

class StartUpTemporariesSweepTest : public testing::Test {
protected:
    StartUpTemporariesSweepTest() { ns::resetSharedInstancesForTesting(); }
    ~StartUpTemporariesSweepTest() override { ns::resetSharedInstancesForTesting(); }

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

TEST_F(StartUpTemporariesSweepTest, EachFolderTheAppWritesTemporariesIntoLosesThemAndKeepsEverythingElse)
{
    const std::string documents = ns::Sandbox::documentsPath();
    const std::string folders[] = {
        documents, // the settings, the seed database, packages repaired in place
        documents + "/Inbox", // packages other applications handed over, repaired in place
        documents + "/Inbox/Mail/2024", // and below it
        documents + "/IPA", // install copies
        ns::Sandbox::cachesPath() + "/IPA", // the copies of backups and imports
        *device::PhoneMedia::localPath(device::ApplicationArchiver::kArchiveFolder), // the backups' archives
    };
    for (const std::string& folder : folders) {
        fs::create_directories(folder);
        ASSERT_TRUE(ns::writeFileAtomically(ns::atomicWriteTemporaryPath(folder + "/x", "abc123"), std::string_view("left")));
        ASSERT_TRUE(ns::writeFileAtomically(folder + "/x", std::string_view("kept")));
    }

    AppFilePathHelper::getInstance();

    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        std::vector<std::string> names = namesIn(folder);
        std::erase_if(names, [&](const std::string& name) { return fs::is_directory(folder + "/" + name); });
        EXPECT_EQ(names, std::vector<std::string> { "x" });
    }
}

} // namespace start_up_sweep_tests
