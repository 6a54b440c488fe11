// The installer's package import run as a program against the local services: a package in Documents whose
// store id the store does not know waits there, and the import that each activation runs leaves the user on
// the tab where they were.

#include "AppRunFixture.h"
#include "support/SamplePackage.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"

#include <gtest/gtest.h>

namespace {

class ImportEndToEndTest : public shell_tests::AppRunFixture {
protected:
    ImportEndToEndTest() { setFirstScreen("软件管理"); }

    int runInstaller(const std::vector<std::string>& commands)
    {
        return runApp(commands, {}, { "--delegate", "AppInstallerDelegate" });
    }
};

TEST_F(ImportEndToEndTest, APackageTheStoreDoesNotKnowLeavesTheTabWhereTheUserLeftIt)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    const std::string package = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "unknown.ipa");
    ASSERT_TRUE(ns::writeFileAtomically(package, std::string_view(testing_support::samplePackage("com.example.unknown", "1.0", true))));

    // Two launches, each an activation whose import (2 s after it) asks the store for the package's id.
    for (int activation = 1; activation <= 2; ++activation) {
        SCOPED_TRACE(activation);
        ASSERT_EQ(runInstaller({ "tap 设置", "expect \"设置 *\"", "wait 5", "expect \"设置 *\" 1" }), 0) << shown();
        EXPECT_EQ(printedFrom(shown(), "wait 5").find("DownloadManagerController"), std::string::npos) << shown();
        EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(package));
        EXPECT_TRUE(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(ns::Sandbox::cachesPath() + "/IPA").empty());
    }
}

} // namespace
