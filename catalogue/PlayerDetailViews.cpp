/*
 * Builds and styles the detail page's view tree. build() colours the root view and puts one
 * scrolling text view on it. Every header view, the three action buttons and both bottom labels
 * are added to that text view, not to the root, so they scroll with the page. It returns the kept
 * references in a PlayerDetailViews value. The loading overlay and the banner are made by separate
 * calls, and setButtonState() restyles a button each time its state changes.
 */
#include "catalogue/PlayerDetailViews.h"

#include "catalogue/CatalogueBanner.h"
#include "catalogue/PlayerDetailTextView.h"
#include "foundation/Bundle.h"
#include "framework/ActivityLabel.h"
#include "framework/ImageView.h"
#include "sdk/PlacementBannerView.h"
#include "uikit/Action.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/Screen.h"

namespace {

// The page's colours, red, green, blue on 0 to 255.
const ui::Color kPlayerDetailBackground = ui::Color::fromRGB255(239, 239, 239);
const ui::Color kPlayerDetailLabelText = ui::Color::fromRGB255(103, 95, 82);
const ui::Color kPlayerDetailPageText = ui::Color::fromRGB255(82, 82, 82);
const ui::Color kPlayerDetailDisabledCaption = ui::Color::fromRGB255(102, 102, 102);
// The height of the navigation bar the loading overlay leaves free (portrait).
constexpr double kPlayerDetailBarHeight = 44;
// How far the banner's top lies above the bottom of the screen: its own height, the bars' and the status
// bar's.
constexpr double kPlayerDetailBannerBottomGap = 114;
// The text view leaves the banner's height free at the bottom.
constexpr double kPlayerDetailTextBottomGap = 50;

// One of the header labels: clear, cut at the tail, in the system font of the size.
ns::Ref<ui::Label> playerDetailLabel(ui::View& parent, const ui::Rect& frame, double fontSize, double minimumFontSize,
    ui::TextAlignment alignment)
{
    // The label is added to parent here, so the caller only has to keep the returned reference
    // when it changes the label later.
    auto label = ns::alloc<ui::Label>();
    label->initWithFrame(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    label->setTextAlignment(alignment);
    label->setTextColor(kPlayerDetailLabelText);
    label->minimumFontSize = minimumFontSize;
    parent.addSubview(label);
    return label;
}

// One of the three action buttons: its look comes from its state (setButtonState).
ns::Ref<ui::Button> playerDetailButton(ui::View& parent, const ui::Rect& frame)
{
    // A custom button has no built-in look: its title colour and background picture come only from
    // setButtonState, per control state.
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(14));
    button->titleLabel()->setBackgroundColor(ui::Color::clearColor());
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    parent.addSubview(button);
    return button;
}

// The grade badge: the grade on its picture, never a control.
ns::Ref<ui::Button> playerDetailGradeBadge(ui::View& parent)
{
    auto grade = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // It sits at x 51 to 81, just right of the region label (16 to 49) and on nearly the same rows
    // (104.5 to 117.5 against 103 to 118).
    grade->setFrame(ui::Rect(51, 104.5, 30, 13));
    grade->titleLabel()->setFont(ui::Font::systemFontOfSize(9));
    // Picture and title colour are set for the Disabled state only, so the badge must stay
    // disabled; an enabled badge would show the Normal state, which has neither.
    grade->setBackgroundImage(ui::Image::imageNamed("playerdetail_grade.png"), ui::ControlStates::Disabled);
    grade->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Disabled);
    grade->titleLabel()->setBackgroundColor(ui::Color::clearColor());
    grade->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    grade->setEnabled(false);
    parent.addSubview(grade);
    return grade;
}

} // namespace

PlayerDetailViews PlayerDetailViews::build(ui::View& root, const ns::Ref<fw::ImageViewDelegate>& iconDelegate)
{
    root.setBackgroundColor(kPlayerDetailBackground);
    PlayerDetailViews views;

    auto page = ns::alloc<PlayerDetailTextView>();
    // The width is fixed at 320 and the height follows the screen, e.g. a 480-point screen gives
    // 480 − 50 = 430, leaving the bottom 50 points for the banner.
    page->initWithFrame(ui::Rect(0, 0, 320, ui::Screen::mainScreen().bounds().height() - kPlayerDetailTextBottomGap));
    page->setFont(ui::Font::systemFontOfSize(16));
    page->textColor = kPlayerDetailPageText;
    page->setBackgroundColor(ui::Color::clearColor());
    page->textAlignment = ui::TextAlignment::Left;
    page->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    // Read-only, but scrolling is on, so the views added to it below move with its content.
    page->editable = false;
    page->scrollEnabled = true;
    root.addSubview(page);
    views.textView = page;

    auto icon = ns::alloc<fw::ImageView>();
    icon->initWithFrame(ui::Rect(12, 13, 75, 85));
    icon->setDelegate(iconDelegate);
    page->addSubview(icon);
    views.iconthumbview = icon;

    // Left column under the icon (icon 12 to 87 across, 13 to 98 down). The category label, at 85
    // to 100, overlaps the icon's lower edge.
    views.regionlabel = playerDetailLabel(*page, ui::Rect(16, 103, 33, 15), 12, 10, ui::TextAlignment::Center);
    views.categorylabel = playerDetailLabel(*page, ui::Rect(16, 85, 70, 15), 12, 10, ui::TextAlignment::Center);
    views.gradebutton = playerDetailGradeBadge(*page);
    views.downloadlabel = playerDetailLabel(*page, ui::Rect(16, 123, 70, 11), 10, 10, ui::TextAlignment::Center);
    // Right column at x 95. From the top the order is name 15, price 43, stamp 66, kind 89 and
    // year 112, so kind lies above year although it is built after it.
    views.namelabel = playerDetailLabel(*page, ui::Rect(95, 15, 200, 21), 18, 15, ui::TextAlignment::Left);
    views.pricelabel = playerDetailLabel(*page, ui::Rect(95, 43, 200, 18), 15, 12, ui::TextAlignment::Left);
    views.stamplabel = playerDetailLabel(*page, ui::Rect(95, 66, 200, 18), 15, 12, ui::TextAlignment::Left);
    views.yearlabel = playerDetailLabel(*page, ui::Rect(95, 112, 200, 18), 15, 12, ui::TextAlignment::Left);
    views.kindlabel = playerDetailLabel(*page, ui::Rect(95, 89, 200, 18), 15, 12, ui::TextAlignment::Left);

    // Three buttons 93 wide with 10-point gaps: 10 to 103, 113 to 206 and 216 to 309, inside the
    // 320-point width.
    views.favoritebutton = playerDetailButton(*page, ui::Rect(10, 140, 93, 31));
    views.playingbutton = playerDetailButton(*page, ui::Rect(113, 140, 93, 31));
    views.downloadbutton = playerDetailButton(*page, ui::Rect(216, 140, 93, 31));

    // The caption is not kept in views, so its fixed text cannot be changed after build.
    auto caption = playerDetailLabel(*page, ui::Rect(10, 180, 300, 20), 17, 17, ui::TextAlignment::Left);
    caption->setTextColor(ui::Color::blackColor());
    caption->setText("剧情简介:");
    caption->adjustsFontSizeToFitWidth = true;

    // It starts 2 points high at y 198, overlapping the caption's last two points (180 to 200). It
    // allows up to 15 lines.
    views.descriplabel = playerDetailLabel(*page, ui::Rect(10, 198, 300, 2), 15, 15, ui::TextAlignment::Left);
    views.descriplabel->setTextColor(ui::Color::blackColor());
    views.descriplabel->setNumberOfLines(15);
    views.descriplabel->adjustsFontSizeToFitWidth = true;
    return views;
}

ns::Ref<ui::View> PlayerDetailViews::makeLoadingView()
{
    // The overlay leaves the bar's height free, e.g. an application frame of 320 × 460 gives a 320
    // × 416 overlay.
    const ui::Rect application = ui::Screen::mainScreen().applicationFrame();
    auto loading = ns::alloc<ui::View>();
    loading->initWithFrame(ui::Rect(0, 0, application.width(), application.height() - kPlayerDetailBarHeight));
    loading->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    loading->setBackgroundColor(ui::Color::clearColor());
    // The activity label fills the overlay's bounds, and both resize flexibly, so it stays
    // full-size when the overlay is resized.
    auto activity = ns::alloc<fw::ActivityLabel>()->initWithFrame(loading->bounds(), fw::ActivityLabel::Style::BlackBox,
        ns::Bundle::mainBundle().localizedStringForKey("Loading..."));
    activity->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    activity->setBackgroundColor(ui::Color::clearColor());
    loading->addSubview(activity);
    return loading;
}

void PlayerDetailViews::addBanner(ui::View& root, const ns::Ref<ui::ViewController>& page,
    const ns::Ref<sdk::PlacementBannerViewDelegate>& delegate)
{
    // The banner's top is the screen height less 114, e.g. 480 − 114 = 366. Whatever
    // addCatalogueBanner returns replaces any earlier banner reference.
    bannerAdView = addCatalogueBanner(root, ui::Screen::mainScreen().bounds().height() - kPlayerDetailBannerBottomGap, page, delegate);
}

void PlayerDetailViews::setButtonState(const ns::Ref<ui::Button>& button, const std::string& caption, const ui::Action& action,
    const std::string& image, bool disabled)
{
    // A missing button is ignored, so callers may pass one that was never built.
    if (!button)
        return;
    // The disabled branch ignores image and action. It returns before the target lines, so an
    // action bound by an earlier enabled call stays attached to the button.
    if (disabled) {
        button->setTitle(caption, ui::ControlStates::Disabled);
        button->setBackgroundImage(ui::Image::imageNamed("playerdetail_deactivation.png"), ui::ControlStates::Disabled);
        button->setTitleColor(kPlayerDetailDisabledCaption, ui::ControlStates::Disabled);
        button->setEnabled(false);
        return;
    }
    button->setTitle(caption, ui::ControlStates::Normal);
    // Title, picture and white title colour are set for the Normal state only; the Disabled look
    // set earlier is left in place for the next disabling.
    button->setBackgroundImage(ui::Image::imageNamed(image), ui::ControlStates::Normal);
    // Enabled again for every video: the action must stay one action, not one more per enabling.
    button->removeTarget(action.target(), ui::ControlEvent::TouchUpInside);
    button->addTarget(action, ui::ControlEvent::TouchUpInside);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Normal);
    button->setEnabled(true);
}

bool PlayerDetailViews::isTallScreen()
{
    const ui::Screen& screen = ui::Screen::mainScreen();
    const ui::Rect bounds = screen.bounds();
    // Pixels are the points times the scale, e.g. 320 × 2 = 640 and 568 × 2 = 1136 is true, while
    // 480 × 2 = 960 is false. The equality tests are exact, and width and height are not swapped,
    // so bounds reported in landscape order give false.
    return bounds.width() * screen.scale() == 640 && bounds.height() * screen.scale() == 1136;
}
