/*
 * Serves a table from nested lists: each inner list holds one section's rows, and the sections
 * list holds header titles by section index, possibly fewer titles than sections. Every lookup
 * answers zero, none or null outside the lists instead of indexing past them.
 */
#include "framework/SectionedDataSource.h"

#include <algorithm>

namespace fw {

ns::Ref<SectionedDataSource> SectionedDataSource::initWithItems(std::vector<std::vector<ns::Ref<ns::Object>>> newItems, std::vector<std::string> newSections)
{
    items = std::move(newItems);
    sections = std::move(newSections);
    return self<SectionedDataSource>();
}

ns::Ref<SectionedDataSource> SectionedDataSource::dataSourceWithItems(std::vector<std::vector<ns::Ref<ns::Object>>> items, std::vector<std::string> sections)
{
    return ns::alloc<SectionedDataSource>()->initWithItems(std::move(items), std::move(sections));
}

std::int64_t SectionedDataSource::numberOfSectionsInTableView(const ns::Ref<ui::TableView>&)
{
    return std::int64_t(items.size());
}

std::int64_t SectionedDataSource::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    // Negative or too-large sections count as empty.
    if (section < 0 || section >= std::int64_t(items.size()))
        return 0;
    return std::int64_t(items[std::size_t(section)].size());
}

std::optional<std::string> SectionedDataSource::titleForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    if (section < 0 || section >= std::int64_t(sections.size()))
        return std::nullopt;
    return sections[std::size_t(section)];
}

ns::Ref<ns::Object> SectionedDataSource::objectForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // A bad section makes the row count 0, so any row fails: with 2 sections, section 5 gives null
    // for row 0.
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(tableView, indexPath.section))
        return nullptr;
    return items[std::size_t(indexPath.section)][std::size_t(indexPath.row)];
}

std::optional<ui::IndexPath> SectionedDataSource::indexPathForObject(const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object)
{
    // A null object matches nothing, not even a null row.
    if (!object)
        return std::nullopt;
    for (std::size_t section = 0; section < items.size(); ++section) {
        const auto& rows = items[section];
        // Objects match by identity, in section order and then row order, so a duplicate is found
        // at its first place.
        auto found = std::find(rows.begin(), rows.end(), object);
        if (found != rows.end())
            return ui::IndexPath::indexPathForRow(found - rows.begin(), std::int64_t(section));
    }
    return std::nullopt;
}

} // namespace fw
