/*
 * Builds one banner page as a single tappable image view that fills the frame, and sends its taps
 * to the delegate, which is held weakly. RefreshByData must follow initWithFrame because it loads
 * into icon. OnImageClick reads the topic kept by the last refresh, so a tap before any refresh,
 * or after a null topic, does nothing.
 */
#include "appdeals/AlbumImageItem.h"

#include "appdeals/AppListProtocol.h"
#include "core/IMPAction.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Value.h"
#include "services/Topic.h"
#include "widgets/AsyncImageView.h"

#include <string>

ns::Ref<ui::View> AlbumImageItem::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    icon = ns::alloc<AsyncImageView>();
    icon->initWithFrame(ui::Rect(0, 0, frame.size.width, frame.size.height));
    icon->useIndicator = true;
    icon->useMask = false;
    icon->userInteractionEnabled = true;
    // Each tap on the icon calls OnImageClick on this item.
    icon->clickAction = ns::alloc<IMPAction>()->initTarget(self<AlbumImageItem>(), &AlbumImageItem::OnImageClick, "OnImageClick:EventArgs:");
    addSubview(icon);
    return self<ui::View>();
}

void AlbumImageItem::RefreshByData(const ns::Ref<Topic>& topic)
{
    // The topic is kept even when it is null, so a null refresh stops taps while the last picture
    // stays shown.
    m_sourcedata = topic;
    if (topic)
        icon->loadImageFromURL(topic->ImageLink);
}

void AlbumImageItem::OnImageClick(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    auto delegate = touchdelegate();
    if (!delegate || !m_sourcedata)
        return;
    // The detail case sends the app ID as decimal text, so TagOrAppID 42 gives "42". The list case
    // sends the whole topic, and any other type is ignored.
    if (m_sourcedata->Type == kShowDetailType)
        delegate->BoutiqueBeTouchAndShowDetail(kBannerSender, ns::Value(std::to_string(m_sourcedata->TagOrAppID)));
    else if (m_sourcedata->Type == kShowListType)
        delegate->BoutiqueBeTouchAndShowList(kBannerSender, ns::Value(m_sourcedata));
}
