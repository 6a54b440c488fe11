/*
 * Shared logic for topic rows: keepTopic stores the topic and fills in the picture and app count,
 * and touchEndedOn turns a touch release into a delegate call chosen by the topic's type.
 */
#include "appdeals/AlbumTopicItem.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/TopicListTouchProtocol.h"
#include "foundation/ThreadCheck.h"
#include "services/Topic.h"
#include "uikit/Label.h"
#include "uikit/Touch.h"
#include "uikit/View.h"
#include "widgets/AsyncImageView.h"

#include <memory>
#include <string>

bool AlbumTopicItem::keepTopic(const ns::Ref<Topic>& topic, AsyncImageView& icon, ui::Label& count)
{
    m_sourcedata = topic;
    if (!topic)
        return false;
    icon.loadImageFromURL(topic->ImageLink);
    // An AppNumber of 12 gives "12个应用".
    count.setText(std::to_string(topic->AppNumber) + "个应用");
    return true;
}

void AlbumTopicItem::touchEndedOn(const ns::Ref<ui::View>& item, const ui::Touches& touches) const
{
    ns::checkMainThread();
    // Only the first touch counts, and it must end inside the item's own bounds, so a drag that
    // leaves the item opens nothing.
    if (touches.empty() || !item->bounds().contains(touches.front()->locationInView(item)))
        return;
    const auto delegate = touchdelegate();
    if (!m_sourcedata || !delegate)
        return;
    if (m_sourcedata->Type == kShowDetailType) {
        delegate->ItemBeTouchAndShowDetail(item, m_sourcedata);
    } else if (m_sourcedata->Type == kShowListType) {
        // A delegate that is not also a TopicListTouchProtocol gets nothing for the list type.
        if (auto listDelegate = std::dynamic_pointer_cast<TopicListTouchProtocol>(delegate))
            listDelegate->ItemBeTouchAndShowList(item, m_sourcedata);
    }
}
