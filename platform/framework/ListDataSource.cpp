/*
 * Serves one section whose rows are the items vector in order. Row counts, lookups by place and
 * places of objects all read that vector directly, so a change to items shows in the table at
 * once.
 */
#include "framework/ListDataSource.h"

#include <algorithm>

namespace fw {

ns::Ref<ListDataSource> ListDataSource::initWithItems(std::vector<ns::Ref<ns::Object>> newItems)
{
    items = std::move(newItems);
    return self<ListDataSource>();
}

ns::Ref<ListDataSource> ListDataSource::dataSourceWithItems(std::vector<ns::Ref<ns::Object>> items)
{
    return ns::alloc<ListDataSource>()->initWithItems(std::move(items));
}

std::int64_t ListDataSource::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    return section == 0 ? std::int64_t(items.size()) : 0;
}

ns::Ref<ns::Object> ListDataSource::objectForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath)
{
    // A place outside section 0 or past the items, including a negative row, answers null rather
    // than reading out of range.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= std::int64_t(items.size()))
        return nullptr;
    return items[std::size_t(indexPath.row)];
}

std::optional<ui::IndexPath> ListDataSource::indexPathForObject(const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object)
{
    auto found = std::find(items.begin(), items.end(), object);
    // A null object answers none even when the list holds a null entry; with duplicates the first
    // match wins, e.g. items [a, b, a] place a at row 0.
    if (!object || found == items.end())
        return std::nullopt;
    return ui::IndexPath::indexPathForRow(found - items.begin(), 0);
}

} // namespace fw
