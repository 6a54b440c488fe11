#pragma once
// The page of one video: its icon, name, actors, director, category, year, region, grade and click count,
// its description, and three buttons: "标清播放" (play in standard definition), "高清播放" (play in high
// definition) and "离线缓存" (cache for offline viewing); a share button in the bar and an advert banner at
// the bottom, shown only when the online switch "player_domob" is "yes".
//
// The navigator makes one screen for the route "tt://playerDetailView" and hands it to every opener, which
// gives it a record with setPlayerObject() and calls refreshPlayerDetail(). A refresh forgets everything of
// the video shown before (its source pages and play addresses, its icon, its requests still under way and
// a segment about to open), shows the record's texts, disables the three buttons and asks the detail
// service for the video's source pages; a refresh before the view is loaded waits for it.
//
// The page is the screen and its views (PlayerDetailViews); its work is done by collaborators it owns:
// - PlayerAddressResolver finds the play addresses and tells the page (PlayerAddressResolverDelegate), which
//   enables each button when its address arrives;
// - PlayerDetailActions does what the buttons do (play, offline caching through OfflineCacheRequest, the
//   play-history row, the browse record) behind the icon gate: until the current video's icon has arrived a
//   tap only plays its sound, and a video whose icon cannot be had (no icon address, or a load that failed)
//   gets the app's icon "Icon" in its place;
// - PlayerSegmentChain plays a list of segments one after the other: a player screen reports to the page
//   that a segment ended, and the next one opens 1 s later in a new screen of the same kind.
//
// Main thread only: debug builds check it where the page's state changes.

#include "catalogue/PlayerAddressResolver.h"
#include "catalogue/PlayerAddressResolverDelegate.h"
#include "catalogue/PlayerDetailActions.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerDetailViews.h"
#include "catalogue/PlayerSegmentChain.h"
#include "foundation/Value.h"
#include "framework/ImageViewDelegate.h"
#include "framework/ViewController.h"
#include "player/PlayerVideoAdViewDelegate.h"
#include "player/PlayerVideoViewDelegate.h"
#include "sdk/PlacementBannerViewDelegate.h"
#include "sdk/SharingDelegate.h"
#include "uikit/AlertView.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fw {
class ImageView;
}
namespace media {
class AudioPlayer;
}
namespace sdk {
class PlacementBannerView;
}
namespace ui {
class Button;
class Image;
class Label;
class TextView;
class View;
}

class PlayerDetailViewController : public fw::ViewController,
                                   public PlayerDetailReceiver,
                                   public PlayerAddressResolverDelegate,
                                   public fw::ImageViewDelegate,
                                   public PlayerVideoViewDelegate,
                                   public PlayerVideoAdViewDelegate,
                                   public sdk::PlacementBannerViewDelegate,
                                   public sdk::SharingDelegate,
                                   public ui::AlertViewDelegate {
public:
    // The side of the stored icon, in points.
    static constexpr double kLauncherImageSide = PlayerDetailActions::kLauncherImageSide;
    // The bundle picture that stands in for an icon that cannot be had.
    static constexpr const char* kStandInIconName = PlayerDetailActions::kStandInIconName;
    // What the share button (a picture) reads as.
    static constexpr const char* kShareCaption = "分享";
    // Seconds between the end of a segment and the opening of the next one.
    static constexpr double kNextSegmentDelay = PlayerSegmentChain::kNextSegmentDelay;

    PlayerDetailViewController();
    ~PlayerDetailViewController() override;

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    // PlayerDetailReceiver.
    void setPlayerObject(const ns::Ref<PlayerObject>& playerObject) override;
    void refreshPlayerDetail() override;
    const ns::Ref<PlayerObject>& playerObject() const { return m_playerObject; }

    // The source pages and the play addresses of the video shown.
    const ns::Ref<PlayerAddressResolver>& resolver() const { return m_resolver; }
    // App texts read by the browse record (a dictionary of texts; null when none was handed over).
    const ns::Value& playerDetailDictionary() const { return m_playerDetailDictionary; }
    void setPlayerDetailDictionary(ns::Value dictionary) { m_playerDetailDictionary = std::move(dictionary); }
    // The current video's icon at 57 x 57; null until it has arrived.
    const ns::Ref<ui::Image>& launcherImage() const { return m_actions->launcherImage(); }
    // The player of the last interface sound (null after a memory warning, or when it could not be loaded).
    const ns::Ref<media::AudioPlayer>& audioPlayer() const { return m_actions->audioPlayer(); }

    // The views (null before the view loads and after it is unloaded).
    const ns::Ref<ui::View>& loadingView() const { return m_loadingView; }
    void setLoadingView(const ns::Ref<ui::View>& view);
    const ns::Ref<ui::TextView>& textView() const { return m_views.textView; }
    const ns::Ref<fw::ImageView>& iconthumbview() const { return m_views.iconthumbview; }
    const ns::Ref<ui::Label>& regionlabel() const { return m_views.regionlabel; }
    const ns::Ref<ui::Label>& categorylabel() const { return m_views.categorylabel; }
    const ns::Ref<ui::Button>& gradebutton() const { return m_views.gradebutton; }
    const ns::Ref<ui::Label>& downloadlabel() const { return m_views.downloadlabel; }
    const ns::Ref<ui::Label>& namelabel() const { return m_views.namelabel; }
    const ns::Ref<ui::Label>& pricelabel() const { return m_views.pricelabel; }
    const ns::Ref<ui::Label>& stamplabel() const { return m_views.stamplabel; }
    const ns::Ref<ui::Label>& yearlabel() const { return m_views.yearlabel; }
    const ns::Ref<ui::Label>& kindlabel() const { return m_views.kindlabel; }
    // The standard-definition play button.
    const ns::Ref<ui::Button>& favoritebutton() const { return m_views.favoritebutton; }
    // The high-definition play button.
    const ns::Ref<ui::Button>& playingbutton() const { return m_views.playingbutton; }
    // The offline-cache button.
    const ns::Ref<ui::Button>& downloadbutton() const { return m_views.downloadbutton; }
    const ns::Ref<ui::Label>& descriplabel() const { return m_views.descriplabel; }
    const ns::Ref<sdk::PlacementBannerView>& bannerAdView() const { return m_views.bannerAdView; }

    // Shows (true) or takes away the loading overlay; shown, it is the topmost view.
    void showLoading(bool show);
    // A label of its own as the navigation item's title view; also the screen's title.
    void setTitleEx(const std::string& text);
    // Goes back to the previous screen.
    void reply();
    // A recognised swipe to the right goes back; anything else is ignored.
    void handleSwipeFrom(const ns::Ref<ns::Object>& recognizer);
    // Opens the sharing client's sheet for the video.
    void shareArticle();

    // Button states: true disables the button with its caption, false enables it with its action.
    void setPlayerPlaying(bool disabled);
    void setPlayerHdPlaying(bool disabled);
    void setPlayerDownload(bool disabled);

    // The buttons' actions (PlayerDetailActions).
    void statplaying(const ns::Ref<ns::Object>& sender);
    void stathdplaying(const ns::Ref<ns::Object>& sender);
    void statdownload(const ns::Ref<ns::Object>& sender);
    // Writes the play-history row, when the icon gate is open.
    void stathistory();
    // Writes the browse record, when the icon gate is open and the app texts name an application.
    void statbrowse();
    // The icon gate: an icon is there and has a PNG form.
    bool imageHasData() const { return m_actions->imageHasData(); }
    // Keeps the arrived icon at 57 x 57 (scaled when it measures otherwise).
    void transformImage(const ns::Ref<ui::Image>& image);
    // Plays the bundle sound of that name and type once; it replaces the sound played before.
    void audioplayer(const std::string& name, const std::string& type);

    // Segment chaining (PlayerSegmentChain): the player screen that played segment N - 1 reports its end with
    // N; segment N opens in a new screen of the same kind after kNextSegmentDelay, when N is below the count
    // of segments. PlayerVideo and PlayerVideoAd open the segment of the index text at once.
    void PlayerVideoViewPlaybackEnded(std::int64_t nextIndex) override;
    void PlayerVideoAdViewPlaybackEnded(std::int64_t nextIndex) override;
    void PlayerVideo(const std::string& index);
    void PlayerVideoAd(const std::string& index);

    // PlayerAddressResolverDelegate: the overlay goes once the sources are known; each reply sets its button.
    void resolverDidReadDetail() override;
    void resolverDidResolve(Purpose purpose, bool playable) override;

    // fw::ImageViewDelegate: the icon arrived, or could not be had (the stand-in icon takes its place).
    void didLoadImage(const ns::Ref<fw::ImageView>& imageView, const ns::Ref<ui::Image>& image) override;
    void didFailLoadWithError(const ns::Ref<fw::ImageView>& imageView, const std::string& error) override;

    // The advert banner: shown once an advert arrived, when the online switch "player_domob" is "yes".
    void bannerViewDidLoadAd(const ns::Ref<sdk::PlacementBannerView>& banner) override;

    // The view's life.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;

private:
    void showRecordTexts();
    // The icon of the video shown is there: kept, the browse record written and the overlay taken away.
    void iconArrived(const ns::Ref<ui::Image>& image);

    ns::Ref<PlayerObject> m_playerObject;
    ns::Value m_playerDetailDictionary;
    ns::Ref<PlayerAddressResolver> m_resolver;
    ns::Ref<PlayerDetailActions> m_actions;
    ns::Ref<PlayerSegmentChain> m_segments;
    ns::Ref<ui::View> m_loadingView;
    PlayerDetailViews m_views;
};
