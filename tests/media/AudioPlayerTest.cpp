// The interface sounds' player: what fails a load, what a play records, and the note over the status bar
// while a sound plays.

#include "support/MainLoopFixture.h"

#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "media/AudioPlayer.h"
#include "media/PlayedSoundView.h"
#include "media/PlayedSounds.h"
#include "media/SoundFile.h"
#include "uikit/Overlays.h"
#include "uikit/View.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// A wave file of 8 kHz 8-bit mono silence lasting the seconds.
std::string silentWave(double seconds)
{
    // The frame count is seconds times 8000 a second, one byte each in 8-bit mono: 0.5 s gives
    // 4000 frames and 4000 data bytes.
    const auto frames = static_cast<std::uint32_t>(seconds * 8000);
    // Writes the value as width bytes, least significant first, as the wave format stores its
    // numbers; 8000 in four bytes becomes 0x40 0x1F 0 0.
    const auto little = [](std::uint32_t value, int width) {
        std::string bytes;
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return bytes;
    };
    // The RIFF size counts what follows it: 4 bytes of WAVE, the 24-byte fmt chunk and the 8-byte
    // data header make 36, plus the frames. The fmt fields are PCM, one channel, 8000 Hz, 8000
    // bytes a second, one-byte frames and 8 bits; 0x80 is the midpoint of unsigned 8-bit samples.
    return "RIFF" + little(36 + frames, 4) + "WAVE" + "fmt " + little(16, 4) + little(1, 2) + little(1, 2) + little(8000, 4)
        + little(8000, 4) + little(1, 2) + little(8, 2) + "data" + little(frames, 4) + std::string(frames, '\x80');
}

class AudioPlayerTest : public testing_support::MainLoopFixture {
protected:
    // The headings of the views over the status bar now.
    static std::vector<std::string> statusLines()
    {
        std::vector<std::string> lines;
        for (const auto& view : ui::Overlays::overStatusBar())
            lines.push_back(view->describe().heading);
        return lines;
    }

    // A failed write fails the test, but the path is returned anyway.
    std::string writeScratchFile(const std::string& name, std::string_view contents)
    {
        const std::string path = container().scratch() + "/" + name;
        EXPECT_TRUE(ns::writeFileAtomically(path, contents));
        return path;
    }
};

TEST_F(AudioPlayerTest, AFileThatIsMissingOrNoSoundFailsTheLoadAndNothingPlays)
{
    ns::LogCapture log;
    // The first 40 bytes of a bundled sound: a file that starts like a sound but ends early.
    const std::string truncated = [&] {
        auto bytes = ns::readFile(*ns::Bundle::mainBundle().pathForResource("pageslider", "caf"));
        return std::string(bytes->begin(), bytes->begin() + 40);
    }();
    const std::string notASound = writeScratchFile("notes.caf", "these are words, not a sound");
    const std::string cutShort = writeScratchFile("cut.caf", truncated);
    // Four failing paths: a file that does not exist, plain text, the cut-off sound and an image.
    for (const std::string& path : { container().scratch() + "/missing.caf", notASound, cutShort,
             *ns::Bundle::mainBundle().pathForResource("Icon", "png") }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ns::alloc<media::AudioPlayer>()->initWithContentsOfFile(path));
    }
    EXPECT_FALSE(ns::alloc<media::AudioPlayer>()->initWithBundleResource("no_such_sound", "caf"));
    EXPECT_TRUE(media::PlayedSounds::shared().sounds().empty());
    // Five log lines: the four files above and the missing bundle resource, one for each failed
    // load.
    EXPECT_EQ(log.lines().size(), 5u) << "each failed load says why";
}

TEST_F(AudioPlayerTest, APlayIsRecordedWithTheSoundsNameFileLengthAndStart)
{
    auto player = ns::alloc<media::AudioPlayer>()->initWithBundleResource("pageslider", "caf");
    ASSERT_TRUE(player);
    const auto path = *ns::Bundle::mainBundle().pathForResource("pageslider", "caf");
    const auto sound = media::SoundFile::read(*ns::readFile(path));
    EXPECT_EQ(player->name(), "pageslider");
    EXPECT_DOUBLE_EQ(player->duration(), sound->duration());
    EXPECT_TRUE(media::PlayedSounds::shared().sounds().empty()) << "making a player plays nothing";

    // Preparing records nothing either: only the two play calls add to the list checked below.
    EXPECT_TRUE(player->prepareToPlay());
    EXPECT_TRUE(player->play());
    // advance moves the fixture's clock, so the two plays start exactly 5 seconds apart.
    advance(5);
    EXPECT_TRUE(player->play());
    const auto sounds = media::PlayedSounds::shared().sounds();
    ASSERT_EQ(sounds.size(), 2u);
    for (const auto& played : sounds) {
        EXPECT_EQ(played.name, "pageslider");
        EXPECT_EQ(played.path, path);
        EXPECT_DOUBLE_EQ(played.duration, sound->duration());
    }
    EXPECT_DOUBLE_EQ(sounds[1].startDate - sounds[0].startDate, 5);
}

TEST_F(AudioPlayerTest, TheStatusLineShowsTheLastSoundWhileItPlaysAndAtLeastAMoment)
{
    const double shown = media::PlayedSoundView::kShownSeconds;
    EXPECT_TRUE(statusLines().empty());
    auto slider = ns::alloc<media::AudioPlayer>()->initWithBundleResource("pageslider", "caf");
    auto scroll = ns::alloc<media::AudioPlayer>()->initWithBundleResource("pagescroll", "caf");
    // The first sound is shorter than the moment, so its note stays up longer than the sound
    // plays.
    ASSERT_LT(slider->duration(), shown);
    slider->play();
    EXPECT_EQ(statusLines(), std::vector<std::string> { "♪ pageslider" });
    advance(shown / 2);
    // With a moment of s seconds, this play at s/2 restarts the count: its note is still up at s/2
    // + s - 0.01 and gone at s/2 + s + 0.01, after the first play's moment would have ended.
    scroll->play();
    EXPECT_EQ(statusLines(), std::vector<std::string> { "♪ pagescroll" }) << "the newer sound replaces the note";
    advance(shown - 0.01);
    EXPECT_EQ(statusLines(), std::vector<std::string> { "♪ pagescroll" });
    advance(0.02);
    EXPECT_TRUE(statusLines().empty());
}

// A phone's status bar shows nothing of an app's sounds: the note is read, never painted.
TEST_F(AudioPlayerTest, TheNoteIsReadButNotPainted)
{
    auto slider = ns::alloc<media::AudioPlayer>()->initWithBundleResource("pageslider", "caf");
    slider->play();
    const auto notes = ui::Overlays::overStatusBar();
    ASSERT_EQ(notes.size(), 1u);
    // describe exposes the heading, while the empty drawings and the missing background show that
    // nothing is painted.
    const ui::ViewDescription description = notes.front()->describe();
    EXPECT_EQ(description.heading, "♪ pageslider");
    EXPECT_TRUE(description.drawings.empty());
    EXPECT_FALSE(description.backgroundColor);
}

TEST_F(AudioPlayerTest, ASoundLongerThanTheMomentIsShownUntilItEnds)
{
    // Two seconds of 8 kHz 8-bit mono.
    std::string bytes("caff\0\1\0\0desc\0\0\0\0\0\0\0\x20\x40\xbf\x40\0\0\0\0\0lpcm\0\0\0\2\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\x08"
                      "data\0\0\0\0\0\0\x3e\x84\0\0\0\0", 68);
    // 16000 one-byte frames at 8000 a second make the 2.0 seconds checked below.
    bytes.append(16000, '\x80');
    auto player = ns::alloc<media::AudioPlayer>()->initWithContentsOfFile(writeScratchFile("long.caf", bytes));
    ASSERT_TRUE(player);
    EXPECT_DOUBLE_EQ(player->duration(), 2.0);
    // The name is the file name without its extension.
    EXPECT_EQ(player->name(), "long");
    player->play();
    // The note lasts until the sound ends at 2 s, past the moment a short sound gets: still up at
    // 1.99, gone at 2.01.
    advance(1.99);
    EXPECT_EQ(statusLines(), std::vector<std::string> { "♪ long" });
    advance(0.02);
    EXPECT_TRUE(statusLines().empty());
}

TEST_F(AudioPlayerTest, ASoundFileIsReadAgainOnceItChanged)
{
    // Every step changes this one path and then loads it anew, so a load has to notice an atomic
    // replacement as well as a rewrite of the same file in place.
    const std::string path = container().scratch() + "/tap.wav";
    struct Step {
        std::string what;
        std::function<void()> change;
        std::optional<double> duration; // nothing: the load fails
    };
    const std::vector<Step> steps = {
        { "first read", [&] { ASSERT_TRUE(ns::writeFileAtomically(path, silentWave(0.5))); }, 0.5 },
        { "read again", [] {}, 0.5 },
        { "replaced by another file", [&] { ASSERT_TRUE(ns::writeFileAtomically(path, silentWave(1.25))); }, 1.25 },
        { "rewritten in place", [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << silentWave(0.75); }, 0.75 },
        { "no longer a sound", [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << "just words"; }, std::nullopt },
        { "a sound again", [&] { ASSERT_TRUE(ns::writeFileAtomically(path, silentWave(0.5))); }, 0.5 },
        { "gone", [&] { std::remove(path.c_str()); }, std::nullopt },
    };
    // Captures only the loads in the loop; the two failing steps account for the two lines
    // expected at the end.
    ns::LogCapture log;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto player = ns::alloc<media::AudioPlayer>()->initWithContentsOfFile(path);
        // A player comes back exactly when the step expects a duration.
        ASSERT_EQ(player != nullptr, step.duration.has_value());
        if (player) {
            EXPECT_DOUBLE_EQ(player->duration(), *step.duration);
        }
    }
    EXPECT_EQ(log.lines().size(), 2u) << "each failed load says why";
}

} // namespace
