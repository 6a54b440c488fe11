/*
 * Implements the player screen fixture's helpers. The advert answer and the online parameters are
 * written to files before a screen reads them, and open presents a screen from the root and lets
 * its transition run out. The wait helpers spin the main loop until the movie player reaches a
 * state. Every wait also stops when the player reports a finish reason, so a failing clip ends the
 * wait early instead of letting it time out. Time moves only through advance: by the transition
 * duration, or by one second per spin while playing to the end.
 */
#include "PlayerVideoScreenFixture.h"

#include "foundation/FileIO.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "media/MoviePlayerController.h"
#include "player/PlayerScreens.h"

#include <filesystem>

namespace player_testing {

std::string playerClassName(PlayerClass playerClass)
{
    // Any value other than Interstitial reads as "FullScreenAdvert".
    return playerClass == PlayerClass::Interstitial ? "Interstitial" : "FullScreenAdvert";
}

void PlayerVideoScreenFixture::setAdvertAnswer(const std::string& answer)
{
    // The answer is spliced into a JSON object, e.g. "nofill" gives {"adverts": {"answer":
    // "nofill"}}. The file is written atomically, so a reader never sees half a file.
    ASSERT_TRUE(ns::writeFileAtomically(configPath(), R"({"adverts": {"answer": ")" + answer + R"("}})"));
}

void PlayerVideoScreenFixture::setOnlineParameters(const std::map<std::string, std::string>& parameters)
{
    const std::string folder = ns::Sandbox::libraryPath() + "/Analytics";
    // The Analytics folder may not exist in a fresh sandbox, and the plist write needs it first.
    std::filesystem::create_directories(folder);
    ns::Dictionary values;
    for (const auto& [key, value] : parameters)
        values.emplace(key, ns::Value(value));
    // Each parameter is stored as a string value under its own key in OnlineConfig.plist.
    ASSERT_TRUE(ns::PropertyList::writeFile(ns::Value(std::move(values)), folder + "/OnlineConfig.plist"));
}

std::string PlayerVideoScreenFixture::clipAddress(const std::string& name) const
{
    return services().baseAddress() + "/videos/" + name;
}

std::string PlayerVideoScreenFixture::deadAddress() const
{
    return services().baseAddress() + "/videos/removed/film.mp4";
}

ns::Ref<PlayerVideoBaseViewController> PlayerVideoScreenFixture::open(PlayerClass playerClass, const std::string& address,
    std::int64_t index, const ns::Ref<ns::Object>& delegate)
{
    // The cast yields null if the presented screen is not a PlayerVideoBaseViewController. EXPECT
    // is used instead of ASSERT because gtest's fatal assertions only compile in functions
    // returning void.
    auto screen = std::dynamic_pointer_cast<PlayerVideoBaseViewController>(
        presentPlayerScreen(*root, playerClass == PlayerClass::Interstitial, address, index, delegate));
    EXPECT_TRUE(screen);
    // The presentation animates, so the screen has only appeared once the transition has run out.
    finishTransition();
    EXPECT_TRUE(screen && screen->isAppeared());
    return screen;
}

void PlayerVideoScreenFixture::finishTransition()
{
    advance(ui::ViewController::kTransitionDuration);
}

std::vector<localservices::AdvertService::Ask> PlayerVideoScreenFixture::asks(const std::string& format)
{
    auto all = services().adverts().asks();
    // Keeps only the asks whose format matches exactly.
    std::erase_if(all, [&](const auto& ask) { return ask.format != format; });
    return all;
}

bool PlayerVideoScreenFixture::waitForAsks(const std::string& format, std::size_t count)
{
    // At least count, so extra asks do not fail the wait.
    return spinUntil([&] { return asks(format).size() >= count; }, std::to_string(count) + " " + format + " asks");
}

bool PlayerVideoScreenFixture::waitUntilLoaded(const PlayerVideoBaseViewController& screen)
{
    const auto& player = *screen.moviePlayer();
    // A finish reason also ends the wait, so a clip that fails before loading does not spin until
    // the time-out.
    return spinUntil([&] { return player.loadState() != media::kMovieLoadStateUnknown || player.finishReason(); },
        "the movie loads");
}

bool PlayerVideoScreenFixture::isPlaying(const PlayerVideoBaseViewController& screen)
{
    return screen.moviePlayer()->playbackState() == media::MoviePlaybackState::Playing;
}

bool PlayerVideoScreenFixture::waitUntilPlaying(const PlayerVideoBaseViewController& screen)
{
    // The spin also stops on a finish, and the trailing isPlaying makes a finish without playing
    // return false.
    return spinUntil([&] { return isPlaying(screen) || screen.moviePlayer()->finishReason(); }, "the movie plays")
        && isPlaying(screen);
}

bool PlayerVideoScreenFixture::playToEnd(const PlayerVideoBaseViewController& screen)
{
    const auto& player = *screen.moviePlayer();
    return spinUntil(
        [&] {
            // The clock moves only while the movie is unfinished, so it never overshoots past the
            // end.
            if (!player.finishReason())
                advance(1);
            return player.finishReason().has_value();
        },
        "the movie ends");
}

} // namespace player_testing
