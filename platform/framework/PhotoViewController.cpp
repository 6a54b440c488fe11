/*
 * Pages through a photo source full screen, with the source as the controller's model and one
 * image view per photo in a paging scroll view. Every move runs through moveToPhotoAtIndex, which
 * clamps the index, records the centre photo, scrolls to its page, loads it and its neighbours,
 * and updates the title and caption. layoutPages keeps the pages in step with the source and the
 * scroll view's size. Both touch views only once loadView has made them.
 */
#include "framework/PhotoViewController.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "framework/ImageView.h"
#include "framework/Model.h"
#include "framework/Photo.h"
#include "framework/PhotoSource.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

constexpr double kPhotoCaptionHeight = 40;
constexpr ui::Size kEmptyPictureSize { 320, 480 };

} // namespace

PhotoViewController::PhotoViewController() = default;
PhotoViewController::~PhotoViewController() = default;

ns::Ref<ui::ViewController> PhotoViewController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    ModelViewController::initWithNibName(nibName, bundle);
    hidesBottomBarWhenPushed = true;
    wantsFullScreenLayout = true;
    defaultImage = ui::Image::imageWithColor(ui::Color::darkGrayColor(), kEmptyPictureSize);
    return self<ui::ViewController>();
}

ns::Ref<ui::ViewController> PhotoViewController::initWithPhoto(const ns::Ref<Photo>& photo)
{
    init();
    setCenterPhoto(photo);
    return self<ui::ViewController>();
}

ns::Ref<ui::ViewController> PhotoViewController::initWithPhotoSource(const ns::Ref<PhotoSource>& source)
{
    init();
    setPhotoSource(source);
    return self<ui::ViewController>();
}

ns::Ref<Model> PhotoViewController::createModel()
{
    // A source that is also a Model is the model itself, so its loads reach the browser; any other
    // source gets a plain model.
    if (auto model = std::dynamic_pointer_cast<Model>(m_photoSource))
        return model;
    return ns::alloc<Model>();
}

void PhotoViewController::setPhotoSource(const ns::Ref<PhotoSource>& source)
{
    // Setting the same source again keeps the current photo.
    if (source == m_photoSource)
        return;
    m_photoSource = source;
    // The centre is cleared first so that nothing points into the old source; the move to 0 then
    // takes the new source's first photo, or none.
    m_centerPhotoIndex = -1;
    m_centerPhoto = nullptr;
    setModel(createModel());
    layoutPages();
    moveToPhotoAtIndex(0, false);
}

void PhotoViewController::setCenterPhoto(const ns::Ref<Photo>& photo)
{
    if (!photo)
        return;
    // A photo without a source keeps the current source. An unplaced index (the largest int64) is
    // clamped to the last photo.
    if (auto source = photo->photoSource(); source && source != m_photoSource)
        setPhotoSource(source);
    moveToPhotoAtIndex(photo->index(), false);
}

void PhotoViewController::moveToPhotoAtIndex(std::int64_t index, bool withDelay)
{
    const std::int64_t count = m_photoSource ? m_photoSource->numberOfPhotos() : 0;
    if (count <= 0) {
        m_centerPhotoIndex = -1;
        m_centerPhoto = nullptr;
        updateChrome();
        return;
    }
    // Out-of-range indexes are clamped, not refused: with 5 photos, 7 becomes 4 and -3 becomes 0.
    index = std::clamp<std::int64_t>(index, 0, count - 1);
    m_centerPhotoIndex = index;
    m_centerPhoto = m_photoSource->photoAtIndex(index);
    // Before loadView there is no scroll view, so only the centre photo and the chrome change.
    if (m_scrollView) {
        if (static_cast<std::int64_t>(m_pageViews.size()) != count)
            layoutPages();
        // Pages sit one scroll-view width apart: photo 2 on a 320-wide view is at x = 640.
        m_scrollView->setContentOffset(ui::Point { static_cast<double>(index) * m_scrollView->bounds().width(), 0 });
        loadPage(index);
        // The neighbour loads hold the browser weakly, so a browser freed before a posted load
        // runs does nothing; loadPage ignores -1 and indexes past the last page.
        auto loadNeighbours = [weak = ns::Weak<PhotoViewController>(self<PhotoViewController>()), index] {
            if (auto browser = weak.lock()) {
                browser->loadPage(index - 1);
                browser->loadPage(index + 1);
            }
        };
        if (withDelay)
            ns::RunLoop::main()->post(loadNeighbours);
        else
            loadNeighbours();
    }
    updateChrome();
}

void PhotoViewController::showNextPhoto()
{
    if (m_photoSource && m_centerPhotoIndex + 1 < m_photoSource->numberOfPhotos())
        moveToPhotoAtIndex(m_centerPhotoIndex + 1, false);
}

void PhotoViewController::showPreviousPhoto()
{
    if (m_centerPhotoIndex > 0)
        moveToPhotoAtIndex(m_centerPhotoIndex - 1, false);
}

std::string PhotoViewController::captionText() const
{
    if (m_centerPhoto) {
        if (auto caption = m_centerPhoto->caption())
            return *caption;
    }
    return {};
}

void PhotoViewController::updateChrome()
{
    const std::int64_t count = m_photoSource ? m_photoSource->numberOfPhotos() : 0;
    // Index 2 of 5 photos gives "3 of 5"; with one photo or none the source's title shows, or an
    // empty title without a source.
    if (count > 1 && m_centerPhotoIndex >= 0)
        setTitle(std::to_string(m_centerPhotoIndex + 1) + " of " + std::to_string(count));
    else
        setTitle(m_photoSource ? m_photoSource->title().value_or("") : std::string());
    if (m_captionLabel) {
        const std::string caption = captionText();
        m_captionLabel->setText(caption);
        m_captionLabel->setHidden(caption.empty());
    }
}

void PhotoViewController::loadView()
{
    ModelViewController::loadView();
    auto root = view();
    root->setBackgroundColor(ui::Color::blackColor());
    const ui::Rect bounds = root->bounds();
    m_scrollView = std::static_pointer_cast<ui::ScrollView>(ns::alloc<ui::ScrollView>()->initWithFrame(bounds));
    m_scrollView->pagingEnabled = true;
    m_scrollView->showsHorizontalScrollIndicator = false;
    m_scrollView->showsVerticalScrollIndicator = false;
    m_scrollView->setBackgroundColor(ui::Color::blackColor());
    m_scrollView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    m_scrollView->setDelegate(self<PhotoViewController>());
    root->addSubview(m_scrollView);
    m_captionLabel = std::static_pointer_cast<ui::Label>(
        ns::alloc<ui::Label>()->initWithFrame(ui::Rect(0, bounds.height() - kPhotoCaptionHeight, bounds.width(), kPhotoCaptionHeight)));
    m_captionLabel->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    m_captionLabel->setTextColor(ui::Color::whiteColor());
    m_captionLabel->setFont(ui::Font::systemFontOfSize(14));
    m_captionLabel->setTextAlignment(ui::TextAlignment::Center);
    m_captionLabel->setNumberOfLines(2);
    m_captionLabel->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin;
    root->addSubview(m_captionLabel);
    // Pages of an earlier view sat in a scroll view that is gone, so they are made again for the
    // new one.
    m_pageViews.clear();
    layoutPages();
    moveToPhotoAtIndex(std::max<std::int64_t>(m_centerPhotoIndex, 0), false);
}

void PhotoViewController::viewDidUnload()
{
    ModelViewController::viewDidUnload();
    m_scrollView = nullptr;
    m_captionLabel = nullptr;
    m_pageViews.clear();
}

void PhotoViewController::viewWillLayoutSubviews()
{
    ModelViewController::viewWillLayoutSubviews();
    // The pages are laid out again only on a size change, so ordinary layout passes leave the
    // offset alone.
    if (!m_scrollView || m_pageViews.empty() || m_pageViews.front()->frame().size == m_scrollView->bounds().size)
        return;
    layoutPages();
    const auto shown = std::max<std::int64_t>(m_centerPhotoIndex, 0);
    // New page frames move where each page starts, so the offset is set again to keep the centre
    // photo in view.
    m_scrollView->setContentOffset(ui::Point { static_cast<double>(shown) * m_scrollView->bounds().width(), 0 });
}

void PhotoViewController::layoutPages()
{
    if (!m_scrollView)
        return;
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(m_photoSource ? m_photoSource->numberOfPhotos() : 0, 0));
    const ui::Size page = m_scrollView->bounds().size;
    // Pages are trimmed from or appended at the end, so existing pages keep their place.
    while (m_pageViews.size() > count) {
        m_pageViews.back()->removeFromSuperview();
        m_pageViews.pop_back();
    }
    while (m_pageViews.size() < count) {
        auto pageView = std::static_pointer_cast<ImageView>(ns::alloc<ImageView>()->init());
        pageView->contentMode = ui::ContentMode::ScaleAspectFit;
        pageView->setBackgroundColor(ui::Color::blackColor());
        m_scrollView->addSubview(pageView);
        m_pageViews.push_back(pageView);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Page i is at x = i × width: on a 320 by 480 view, page 3 is at 960, and 5 pages make a
        // 1600 by 480 content size.
        m_pageViews[i]->setFrame(ui::Rect(static_cast<double>(i) * page.width, 0, page.width, page.height));
        m_pageViews[i]->setDefaultImage(defaultImage);
    }
    m_scrollView->setContentSize(ui::Size { page.width * static_cast<double>(count), page.height });
}

void PhotoViewController::loadPage(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(m_pageViews.size()))
        return;
    const auto& pageView = m_pageViews[static_cast<std::size_t>(index)];
    auto photo = m_photoSource ? m_photoSource->photoAtIndex(index) : nullptr;
    std::optional<std::string> url;
    if (photo) {
        // The Large address is preferred, falling back to Small when it is missing or empty; with
        // neither, the page's address is cleared and a log line written.
        url = photo->URLForVersion(PhotoVersion::Large);
        if (!url || url->empty())
            url = photo->URLForVersion(PhotoVersion::Small);
    }
    if (!url || url->empty()) {
        pageView->setUrlPath("");
        ns::log("Photo browser: photo " + std::to_string(index) + " has no picture address");
        return;
    }
    pageView->setUrlPath(*url);
}

void PhotoViewController::showModel(bool show)
{
    // Only a turn to showing lays the pages out again; hiding leaves them as they are.
    if (!show)
        return;
    layoutPages();
    moveToPhotoAtIndex(std::max<std::int64_t>(m_centerPhotoIndex, 0), false);
}

void PhotoViewController::showEmpty(bool show)
{
    if (!show)
        return;
    layoutPages();
    moveToPhotoAtIndex(0, false);
}

bool PhotoViewController::canShowModel()
{
    return ModelViewController::canShowModel() && m_photoSource && m_photoSource->numberOfPhotos() > 0;
}

void PhotoViewController::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView)
{
    const double width = scrollView->bounds().width();
    // With a zero width the page cannot be worked out, so nothing moves.
    if (width <= 0)
        return;
    // The nearest page wins: an offset of 650 on a 320-wide view gives 2.03, so page 2.
    const auto index = static_cast<std::int64_t>(std::lround(scrollView->contentOffset().x / width));
    if (index != m_centerPhotoIndex)
        moveToPhotoAtIndex(index, false);
}

void PhotoViewController::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate)
{
    // A drag that stops without decelerating gets no deceleration-end call, so its page is read
    // here.
    if (!decelerate)
        scrollViewDidEndDecelerating(scrollView);
}

} // namespace fw
