/*
 * Builds a caption and a horizontally scrolling row of app icons with names, and reports a tapped
 * app through an overridable callback. loadAppArray and onAppClick go through virtual layout and
 * reporting hooks, so a subclass changes geometry and delivery without touching the flow. The apps
 * shown are kept in m_alsoBoughtApps, and each icon's tag holds its AppID so a tap can be matched
 * back to its app.
 */
#include "appdeals/AlsoBoughtView.h"

#include "appdeals/DecodeHtmlEntitiesWithStar.h"
#include "core/IMPAction.h"
#include "core/UIThemeTextViews.h"
#include "foundation/Bundle.h"
#include "foundation/Thread.h"
#include "foundation/ThreadCheck.h"
#include "services/AppObject.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/TextMetrics.h"
#include "widgets/AsyncImageView.h"

namespace {

// Each tablet icon takes 92 across: the 72-point icon plus a 20-point gap.
constexpr double kTabletIconStep = 92;

} // namespace

ns::Ref<ui::View> AlsoBoughtView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    userInteractionEnabled = true;
    // buildSubviews is virtual and is called after the base init, so a subclass's version builds
    // the subviews instead.
    buildSubviews(frame);
    return self<ui::View>();
}

void AlsoBoughtView::buildSubviews(const ui::Rect& frame)
{
    lineView = ns::alloc<ui::ImageView>();
    lineView->initWithFrame(ui::Rect());
    // Without the resource the line view stays empty but is still added.
    if (auto path = ns::Bundle::mainBundle().pathForResource("moreline", "png"))
        lineView->setImage(ui::Image::imageWithContentsOfFile(*path));
    addSubview(lineView);

    auto caption = ns::alloc<UILabelTheme>();
    caption->initWithFrame(ui::Rect(20, 8, 150, 14));
    caption->setText("你可能感兴趣的:");
    caption->setFont(ui::Font::fontWithName("Arial", 14));
    caption->setBackgroundColor(ui::Color::clearColor());
    caption->dayTextColor = ui::Color::blackColor();
    caption->nightTextColor = ui::Color::whiteColor();
    addSubview(caption);

    // The scroll area starts 35 down, under the caption, and spans the full frame width.
    addScrollArea(ui::Rect(0, 35, frame.size.width, 100));
}

void AlsoBoughtView::addScrollArea(const ui::Rect& frame)
{
    scrollView = ns::alloc<UIScrollViewTheme>();
    scrollView->initWithFrame(frame);
    scrollView->userInteractionEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->setBackgroundColor(ui::Color::clearColor());
    addSubview(scrollView);
}

void AlsoBoughtView::updateLayout()
{
    const double width = bounds().size.width;
    // Call this after a resize: the line and the scroll area take the new width, and their heights
    // stay fixed.
    lineView->setFrame(ui::Rect(0, 0, width, 110));
    scrollView->setFrame(ui::Rect(0, 35, width, 100));
}

ui::Rect AlsoBoughtView::iconFrame(std::size_t index) const
{
    // Index 2 gives an icon at x 204 and a label at x 209 that is 65 wide, so each name sits
    // inside its 72-point icon's width.
    return ui::Rect(20 + kTabletIconStep * static_cast<double>(index), 5, 72, 72);
}

ui::Rect AlsoBoughtView::labelFrame(std::size_t index) const
{
    return ui::Rect(25 + kTabletIconStep * static_cast<double>(index), 80, 65, 20);
}

ui::Size AlsoBoughtView::contentSizeForCount(std::size_t count) const
{
    // The width allows one step per entry, null ones included, because indices are not compacted.
    return ui::Size(kTabletIconStep * static_cast<double>(count), 100);
}

std::int32_t AlsoBoughtView::rankForIndex(std::size_t index) const
{
    return static_cast<std::int32_t>(index);
}

const AlsoBoughtView::AppReport& AlsoBoughtView::appReport() const
{
    return RefreshFromAlsoBought;
}

void AlsoBoughtView::loadAppArray(const std::vector<ns::Ref<AppObject>>& apps)
{
    // The scroll area is emptied before the new list is stored, so the row never mixes old and new
    // icons.
    clearAppArray();
    m_alsoBoughtApps = apps;
    // One action is shared by all icons, and onAppClick tells them apart by the sender's tag.
    auto action = ns::alloc<IMPAction>()->initTarget(self<AlsoBoughtView>(), &AlsoBoughtView::onAppClick, "onAppClick:EventArgs:");
    for (std::size_t index = 0; index < m_alsoBoughtApps.size(); ++index) {
        const auto& app = m_alsoBoughtApps[index];
        // A null app leaves a blank slot, and later apps keep the positions of their indices.
        if (!app)
            continue;
        auto icon = ns::alloc<AsyncImageView>();
        icon->initWithFrame(iconFrame(index));
        icon->clickAction = action;
        icon->userInteractionEnabled = true;
        icon->setBackgroundColor(ui::Color::clearColor());
        // Two apps with the same AppID share a tag, and a tap on either reports the first one.
        icon->tag = app->AppID;
        icon->loadImageFromURL(app->IconLink);
        scrollView->addSubview(icon);

        auto name = ns::alloc<UILabelTheme>();
        name->initWithFrame(labelFrame(index));
        name->setTextAlignment(ui::TextAlignment::Center);
        // A missing title becomes empty text before entity decoding.
        name->setText(DecodeHtmlEntitiesWithStar(app->Title.value_or("")));
        name->setFont(ui::Font::fontWithName("Helvetica", 12));
        name->setBackgroundColor(ui::Color::clearColor());
        name->dayTextColor = ui::Color::fromRGB255(102, 102, 102);
        name->nightTextColor = ui::Color::fromRGB255(192, 202, 220);
        scrollView->addSubview(name);
    }
    scrollView->setContentSize(contentSizeForCount(m_alsoBoughtApps.size()));
}

void AlsoBoughtView::clearAppArray()
{
    const auto subviews = scrollView->subviews();
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
    // Scrolls back to the start so that a new, shorter row is not shown offset.
    scrollView->setContentOffset(ui::Point(0, 0));
}

void AlsoBoughtView::onAppClick(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    auto icon = std::dynamic_pointer_cast<ui::View>(sender);
    const auto& report = appReport();
    // If the sender is not a view or no delegate is set, the tap ends silently.
    if (!icon || !report)
        return;
    for (std::size_t index = 0; index < m_alsoBoughtApps.size(); ++index) {
        const auto& app = m_alsoBoughtApps[index];
        if (!app || app->AppID != icon->tag)
            continue;
        // Rank is written onto the app object itself, so it stays set afterwards. On the tablet it
        // is the index, so the third icon gives 2.
        app->Rank = rankForIndex(index);
        // Reported on the next turn of the loop, as the delegate expects to see the new Rank then.
        ns::Weak<AlsoBoughtView> weakSelf = self<AlsoBoughtView>();
        // The block holds the strip weakly and the app strongly. It checks the callback again, so
        // if the strip is gone or the callback was cleared by then, nothing is reported.
        ns::performAfterDelay(0, [weakSelf, app] {
            auto strip = weakSelf.lock();
            if (strip && strip->appReport())
                strip->appReport()(app);
        });
        // Only the first matching app is reported.
        return;
    }
}
