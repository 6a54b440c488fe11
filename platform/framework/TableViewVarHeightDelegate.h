#pragma once
// A table delegate whose rows are as tall as their cell classes say: for each row it maps the row's object
// to its cell class through the data source and asks a prototype of that class for
// rowHeightForObject(tableView, object). Prototypes are made once per class. Main thread only.

#include "framework/TableViewDelegate.h"

namespace fw {

class TableViewVarHeightDelegate : public TableViewDelegate {
public:
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
};

} // namespace fw
