#pragma once
// How the my-videos screen's lists and the installed-apps list start: a plain table on a clear background,
// without separators, that is its own data source and delegate. Main thread.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"
#include "uikit/TableView.h"

template <class List>
ns::Ref<List> initDownloadListTable(List& list, const ui::Rect& frame)
{
    if (!list.ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain))
        return nullptr;
    list.setBackgroundColor(ui::Color::clearColor());
    list.separatorStyle = ui::TableViewCellSeparatorStyle::None;
    auto me = list.template self<List>();
    me->setDelegate(me);
    me->setDataSource(me);
    return me;
}
