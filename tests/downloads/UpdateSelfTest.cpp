// The installer's self-update check against the local services' install manifest: every reply ends in one
// answer, and only a newer version answers 1.

#include "InstallTestSupport.h"

#include "device/Settings.h"
#include "downloads/UpdateSelf.h"
#include "foundation/Bundle.h"
#include "localservices/InstallManifestService.h"
#include "localservices/LocalServices.h"

#include <gtest/gtest.h>

namespace {

using Answer = localservices::InstallManifestService::Answer;

// One row of the parameter table: the reply the local install-manifest service gives, the version
// that reply carries, and the answer the checker is expected to settle on. The name becomes the
// test's suffix.
struct ManifestCase {
    const char* name;
    Answer answer;
    const char* version;
    int toUpdate;
};

class UpdateSelfTest : public install_tests::InstallFixture, public ::testing::WithParamInterface<ManifestCase> {
protected:
    // Builds a fresh checker and confirms it starts at AnswerUnknown before any request. It then
    // starts the check and spins the main loop until the answer leaves AnswerUnknown. If the spin
    // times out, only the expectation fails, and the last answer is still returned.
    int check()
    {
        const auto checker = ns::alloc<UpdateSelf>()->init();
        EXPECT_EQ(checker->toUpdate(), UpdateSelf::AnswerUnknown);
        checker->startCheck();
        EXPECT_TRUE(spinUntil([&] { return checker->toUpdate() != UpdateSelf::AnswerUnknown; }, "the answer"));
        return checker->toUpdate();
    }
};

TEST_P(UpdateSelfTest, AnswersNewerOnlyForAHigherManifestVersion)
{
    // The table's answers assume bundle version "1.0". Against it, "1.10" is newer only because
    // components compare as numbers (10 > 0), and "1.0.0" equals it because the missing third
    // component counts as zero.
    ASSERT_EQ(ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue(), "1.0");
    services().installManifest().setAnswer(GetParam().answer, GetParam().version);
    EXPECT_EQ(check(), GetParam().toUpdate);
}

// The four malformed replies all carry "9.0", far above "1.0". An answer of 2 for them therefore
// shows that no version was read out of a reply that is not a proper manifest.
INSTANTIATE_TEST_SUITE_P(Manifests, UpdateSelfTest,
    ::testing::Values(ManifestCase { "Newer", Answer::Manifest, "1.1", 1 },
        ManifestCase { "NewerInALaterComponent", Answer::Manifest, "1.0.1", 1 },
        ManifestCase { "NewerByNumberNotText", Answer::Manifest, "1.10", 1 },
        ManifestCase { "Same", Answer::Manifest, "1.0", 2 },
        ManifestCase { "SameWithATrailingZero", Answer::Manifest, "1.0.0", 2 },
        ManifestCase { "Older", Answer::Manifest, "0.9", 2 },
        ManifestCase { "EmptyItems", Answer::EmptyItems, "9.0", 2 },
        ManifestCase { "EmptyBody", Answer::EmptyBody, "9.0", 2 },
        ManifestCase { "HTMLPage", Answer::HTMLPage, "9.0", 2 },
        ManifestCase { "ArrayRoot", Answer::ArrayRoot, "9.0", 2 }),
    [](const auto& info) { return std::string(info.param.name); });

class UpdateSelfFailureTest : public install_tests::InstallFixture {};

TEST_F(UpdateSelfFailureTest, AFailedRequestAnswersNotNewer)
{
    // Nothing listens on port 9 of the loopback address.
    device::Settings::shared().setValue(UpdateSelf::kInstallManifestAddressKey, ns::Value("http://127.0.0.1:9/appinstaller.plist"));
    const auto checker = ns::alloc<UpdateSelf>()->init();
    checker->startCheck();
    // ASSERT stops the test if the failed request never moves the answer off AnswerUnknown, so the
    // next line only checks that a failure settles on AnswerNotNewer.
    ASSERT_TRUE(spinUntil([&] { return checker->toUpdate() != UpdateSelf::AnswerUnknown; }, "the answer"));
    EXPECT_EQ(checker->toUpdate(), UpdateSelf::AnswerNotNewer);
}

} // namespace
