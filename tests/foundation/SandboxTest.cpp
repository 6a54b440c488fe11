/*
 * Checks how Sandbox picks its container directory: set explicitly, taken from an environment
 * variable, or a built-in default under the user's home. It also checks that picking one creates
 * the standard folders. The fixture saves that variable before each test, then restores or unsets
 * it afterwards and resets Sandbox, so each test starts from a fresh choice.
 */
#include "foundation/Sandbox.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Restores the environment variable and the container a test changed.
class SandboxDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("ZELVANO_HOME"))
            m_saved = value;
    }
    void TearDown() override
    {
        if (m_saved)
            ::setenv("ZELVANO_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("ZELVANO_HOME");
        // Resetting after the variable is restored means the next test's choice is not the one
        // made here.
        ns::Sandbox::resetForTesting();
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(SandboxDefaults, SettingMakesTheStandardFolders)
{
    testing_support::TempContainer container;
    const std::string home = container.home() + "/";
    // The trailing slash is dropped: homeDirectory answers the container path without it, and
    // every standard folder lies under that path and exists.
    ns::Sandbox::setHomeDirectory(home);
    EXPECT_EQ(ns::Sandbox::homeDirectory(), container.home());
    for (const auto& folder : { ns::Sandbox::documentsPath(), ns::Sandbox::cachesPath(),
             ns::Sandbox::preferencesPath(), ns::Sandbox::temporaryPath() }) {
        // rfind with a start position of 0 matches only at the beginning, so this is a starts-with
        // test.
        EXPECT_EQ(folder.rfind(container.home() + "/", 0), 0u) << folder;
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
    EXPECT_EQ(ns::Sandbox::cachesPath(), container.home() + "/Library/Caches");
}

TEST_F(SandboxDefaults, TheEnvironmentChoosesTheDefaultContainer)
{
    testing_support::TempContainer container(false);
    const std::string chosen = container.scratch() + "/from-environment";
    ::setenv("ZELVANO_HOME", chosen.c_str(), 1);
    // resetForTesting makes Sandbox choose again from the environment, and the chosen path gets a
    // Documents folder.
    ns::Sandbox::resetForTesting();
    EXPECT_EQ(ns::Sandbox::homeDirectory(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen + "/Documents"));
}

TEST_F(SandboxDefaults, TheBuiltInDefaultLivesUnderAnApplicationFolder)
{
    testing_support::TempContainer container(false);
    ::unsetenv("ZELVANO_HOME");
    const char* user = std::getenv("HOME");
    const std::string savedUser = user ? user : "";
    ::setenv("HOME", container.scratch().c_str(), 1);
    ns::Sandbox::resetForTesting();
    const std::string home = ns::Sandbox::homeDirectory();
    ::setenv("HOME", savedUser.c_str(), 1);
    EXPECT_NE(home.find("Application"), std::string::npos) << home;
    EXPECT_EQ(home.rfind(container.scratch() + "/", 0), 0u) << home;
}

} // namespace
