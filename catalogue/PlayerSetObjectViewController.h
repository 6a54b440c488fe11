#pragma once
// The screen of one series: the episodes of a TV series or cartoon, or the issues of a variety show, 40 at a
// time from the video index, more pages loading as the list is scrolled down and the first page reloading on
// a pull. Above the list a pager shows up to 5 pictures of the series with a caption; a vertical row slider
// shows at the right edge of a list of more than 10 rows and goes 3 to 6 seconds after the last drag or
// slider move; an advert banner at the bottom shows only when the online switch "player_domob"
// is "yes". A tap on a row or a picture opens the shared detail screen with that record; the back button or
// a swipe to the right returns to the previous screen.
//
// The navigator makes one screen per series id for the route "tt://playerSetObjectView/<id>" (see
// routeClass()) and keeps it. A list that opens a series looks the screen up by that text, hands it the
// tapped record with setPlayerObject() and calls refreshPlayerSet(), which shows the record's name as the
// title and reloads nothing: the list loads when the screen is first shown.
//
// The slider's timer runs while the screen is shown: from the building of the view, and again each time the
// screen comes back, until it is left (reply). It holds the screen weakly, so a screen nobody keeps is not
// kept alive by it. Main thread only.

#include "catalogue/TableNetworkEnabledTableViewController.h"
#include "framework/TableViewController.h"
#include "sdk/PlacementBannerViewDelegate.h"
#include "uikit/ScrollViewDelegate.h"

#include <optional>
#include <string>

namespace media {
class AudioPlayer;
}
namespace ns {
class Class;
}
namespace sdk {
class PlacementBannerView;
}
namespace ui {
class Button;
class ScrollView;
}

class PlayerObject;
class PlayerSetObjectDataSource;
class RowSlider;

class PlayerSetObjectViewController : public fw::TableViewController,
                                      public TableNetworkEnabledTableViewController,
                                      public ui::ScrollViewDelegate,
                                      public sdk::PlacementBannerViewDelegate {
public:
    // The route the navigator makes this screen for, and the pattern of the text a list opens.
    static constexpr const char* kRoutePattern = "tt://playerSetObjectView/(initWithPlayerSetObjectID:)";
    static constexpr const char* kRouteFormat = "tt://playerSetObjectView/%@";

    // This class as the route table registers it, with initWithPlayerSetObjectID recorded as the
    // initialiser of "(initWithPlayerSetObjectID:)".
    static ns::Class& routeClass();

    // The navigator's entry: the screen of the series whose documents share this assetId.
    ns::Ref<PlayerSetObjectViewController> initWithPlayerSetObjectID(const std::string& playerSetObjectID);
    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    // The record the opener handed over; only its name is used, as the title.
    const ns::Ref<PlayerObject>& playerObject() const { return m_playerObject; }
    void setPlayerObject(const ns::Ref<PlayerObject>& playerObject);
    // Shows the handed-over record's name as the title; reloads nothing.
    void refreshPlayerSet();

    const ns::Ref<PlayerSetObjectDataSource>& playerSetObjectDataSource() const { return m_playerSetObjectDataSource; }
    // The picture pager in the table's header and its caption strip (null before the first finished load).
    const ns::Ref<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const ns::Ref<ui::Button>& scrollTitleButton() const { return m_scrollTitleButton; }
    // The advert banner at the bottom (null before the view loads).
    const ns::Ref<sdk::PlacementBannerView>& bannerAdView() const { return m_bannerAdView; }
    // The row slider and its timer, which live in the table's banner slot.
    const ns::Ref<RowSlider>& rowSlider() const { return m_rowSlider; }

    // A label of its own as the navigation item's title view; also the screen's title.
    void setTitleEx(const std::string& text);
    // Stops the slider timer and goes back to the previous screen.
    void reply();
    // A recognised swipe to the right goes back; anything else is ignored.
    void handleSwipeFrom(const ns::Ref<ns::Object>& recognizer);
    // A picture of the pager was tapped: opens the record of the picture's tag.
    void openArticleText(const ns::Ref<ns::Object>& sender);
    // Plays the bundle sound of that name and type once; it replaces the sound played before.
    void audioplayer(const std::string& name, const std::string& type);
    // The player of the sound last played (null after a memory warning, or when it could not be loaded).
    const ns::Ref<media::AudioPlayer>& audioPlayer() const { return m_audioPlayer; }
    // Whether the list should load its next page at this scroll ratio: strictly between 0.9 and 1.0.
    bool shouldLoadAtScrollRatio(double ratio) override;

    // The table controller's part.
    ns::Ref<fw::TableViewDelegate> createDelegate() override;
    void didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath) override;
    void didLoadModel(bool firstTime) override;
    void showModel(bool show) override;
    void didShowModel(bool firstTime) override;
    void didBeginDragging() override;
    ui::Rect rectForBannerView() override;

    // The picture pager.
    void toggleHeader();
    void initScrollView();
    void implScrollView();
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override;

    // The advert banner: shown once an advert arrived, when the online switch "player_domob" is "yes".
    void bannerViewDidLoadAd(const ns::Ref<sdk::PlacementBannerView>& banner) override;

    // The view's life.
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;

private:
    ns::Ref<PlayerSetObjectDataSource> m_playerSetObjectDataSource;
    ns::Ref<PlayerObject> m_playerObject;
    ns::Ref<ui::ScrollView> m_scrollView;
    ns::Ref<ui::Button> m_scrollTitleButton;
    ns::Ref<RowSlider> m_rowSlider;
    ns::Ref<sdk::PlacementBannerView> m_bannerAdView;
    ns::Ref<media::AudioPlayer> m_audioPlayer;
};
