/*
 * Builds a tablet topic item from an async icon, two gradient labels for the name and description,
 * and a plain themed label for the app count, then fills them from a Topic. The picture, count and
 * taps go through the AlbumTopicItem base, so this file only adds the tablet's own text handling.
 */
#include "appdeals/AlbumListViewItem.h"

#include "core/UIThemeTextViews.h"
#include "services/Topic.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/TextMetrics.h"
#include "widgets/AsyncImageView.h"
#include "widgets/GradualChangeLabel.h"

#include <string>

namespace {

// Both gradient labels share the font family, left alignment, a 1,1 shadow and the colours; only
// the frame and size differ. By day the top and bottom colours are equal, so the text looks flat.
// By night it fades from 252 to 192 grey.
ns::Ref<GradualChangeLabel> makeGradualLabel(const ui::Rect& frame, double fontSize)
{
    auto label = ns::alloc<GradualChangeLabel>();
    label->initWithFrame(frame);
    label->setFont(ui::Font::fontWithName("Arial", fontSize));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->shadowOffset = ui::Size(1, 1);
    label->dayTopTextColor = ui::Color::fromRGB255(100, 10, 0);
    label->dayBottomTextColor = ui::Color::fromRGB255(100, 10, 0);
    label->nightTopTextColor = ui::Color::fromRGB255(252, 252, 252);
    label->nightBottomTextColor = ui::Color::fromRGB255(192, 192, 192);
    return label;
}

} // namespace

ns::Ref<ui::View> AlbumListViewItem::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    icon = ns::alloc<AsyncImageView>();
    icon->initWithFrame(ui::Rect(30, 42, 72, 72));
    addSubview(icon);

    // The 25-point title and the 18-point description stack to the right of the 72-point icon,
    // which starts at x 30.
    lab_Title = makeGradualLabel(ui::Rect(130, 32, 300, 30), 25);
    addSubview(lab_Title);
    lab_Content = makeGradualLabel(ui::Rect(130, 67, 300, 20), 18);
    addSubview(lab_Content);

    lab_Count = ns::alloc<UILabelTheme>();
    lab_Count->initWithFrame(ui::Rect(130, 100, 300, 20));
    lab_Count->setFont(ui::Font::fontWithName("Arial", 16));
    lab_Count->setTextAlignment(ui::TextAlignment::Left);
    lab_Count->setBackgroundColor(ui::Color::clearColor());
    lab_Count->dayTextColor = ui::Color::fromRGB255(91, 91, 91);
    lab_Count->nightTextColor = ui::Color::fromRGB255(109, 130, 148);
    addSubview(lab_Count);
    return self<ui::View>();
}

void AlbumListViewItem::RefreshByData(const ns::Ref<Topic>& topic)
{
    // A null topic stops here and leaves the old name and description shown, while the base has
    // already dropped the old topic.
    if (!keepTopic(topic, *icon, *lab_Count))
        return;
    // A missing name or description shows as empty text.
    lab_Title->setTextByGradual(topic->Name.value_or(""));
    lab_Content->setTextByGradual(topic->Content.value_or(""));
}

void AlbumListViewItem::touchesEnded(const ui::Touches& touches)
{
    touchEndedOn(self<ui::View>(), touches);
}
