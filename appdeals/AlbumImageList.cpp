/*
 * Lays out the banner as a picture scroll above a dot strip of fixed height, then builds one
 * AlbumImageItem per page and hands them to the base carousel. Each item copies the banner's
 * delegate when it is created, so setTouchdelegate must be called before RefreshByArray for taps
 * to reach anyone.
 */
#include "appdeals/AlbumImageList.h"

#include "appdeals/AlbumImageItem.h"
#include "core/ConfigCfgManager.h"
#include "foundation/ThreadCheck.h"
#include "services/Topic.h"
#include "widgets/CustomPageControl.h"

#include <cstdint>

ns::Ref<ui::View> AlbumImageList::initWithFrame(const ui::Rect& frame)
{
    if (!ImageCircleView::initWithFrame(frame))
        return nullptr;
    // The strip height, 25, is what RefreshByArray subtracts from the bounds to size the pictures.
    pagesize = ui::Size(frame.size.width, kPageStripHeight);
    dotsize = ui::Size(9, 10);
    return self<ui::View>();
}

void AlbumImageList::RefreshByArray(const std::vector<ns::Ref<Topic>>& topics)
{
    ns::checkMainThread();
    const ui::Size size = bounds().size;
    // For example, bounds of 768 x 300 give pictures of 768 x 275, with the strip starting at y
    // 275.
    const double pictureHeight = size.height - pagesize.height;
    picScroll->setFrame(ui::Rect(0, 0, size.width, pictureHeight));
    pageControl->setFrame(ui::Rect(0, pictureHeight, size.width, pagesize.height));
    pageControl->textAlignment = CustomPageControl::kAlignCenter;
    pageControl->pagespace = kDotSpacing;
    pageControl->DotSize = dotsize;
    pageWidth = static_cast<float>(size.width);
    pageHeight = static_cast<float>(pictureHeight);

    if (!topics.empty()) {
        // Two topics alone would leave the ring without a distinct page on each side.
        std::vector<ns::Ref<Topic>> pages = topics;
        if (topics.size() == 2)
            pages.insert(pages.end(), topics.begin(), topics.end());
        std::vector<ns::Ref<ui::View>> items;
        for (const auto& topic : pages) {
            auto item = ns::alloc<AlbumImageItem>();
            item->initWithFrame(ui::Rect(0, 0, size.width, pictureHeight));
            item->setTouchdelegate(touchdelegate());
            item->RefreshByData(topic);
            items.push_back(item);
        }
        // The count passed is the number of topics, not pages, so four pages built from two topics
        // pass 2.
        showAllPics(items, static_cast<std::int32_t>(topics.size()));
    }
    // This runs even when topics is empty, and after any new items have been added.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
}

void AlbumImageList::Refresh()
{
    pageControl->setCurrentPage(pageControl->currentPage());
}
