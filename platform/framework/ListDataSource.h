#pragma once
// A data source of one section listing its items in order. Subclasses usually rebuild items in
// tableViewDidLoadModel(); a list data source that gives no model of its own is a model that is always
// loaded. Main thread only.

#include "framework/TableViewDataSource.h"

#include <vector>

namespace fw {

class ListDataSource : public TableViewDataSource {
public:
    std::vector<ns::Ref<ns::Object>> items;

    ns::Ref<ListDataSource> initWithItems(std::vector<ns::Ref<ns::Object>> items);
    static ns::Ref<ListDataSource> dataSourceWithItems(std::vector<ns::Ref<ns::Object>> items);

    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ns::Object> objectForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> indexPathForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
};

} // namespace fw
