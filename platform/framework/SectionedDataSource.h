#pragma once
// A data source of several sections: sections[i] is the header title of section i and items[i] its rows
// (a missing title shows none). Main thread only.

#include "framework/TableViewDataSource.h"

#include <string>
#include <vector>

namespace fw {

class SectionedDataSource : public TableViewDataSource {
public:
    std::vector<std::string> sections;
    std::vector<std::vector<ns::Ref<ns::Object>>> items;

    ns::Ref<SectionedDataSource> initWithItems(std::vector<std::vector<ns::Ref<ns::Object>>> items, std::vector<std::string> sections);
    static ns::Ref<SectionedDataSource> dataSourceWithItems(std::vector<std::vector<ns::Ref<ns::Object>>> items, std::vector<std::string> sections);

    std::int64_t numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView) override;
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    std::optional<std::string> titleForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ns::Object> objectForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> indexPathForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
};

} // namespace fw
