/*
 * Computes each row's height by asking the data source for the row's object and that object's cell
 * class, then asking a cached prototype of the class. A data source of another kind, a missing
 * class or a class whose instance is not a TableViewCell all yield kAutomaticHeight.
 */
#include "framework/TableViewVarHeightDelegate.h"

#include "foundation/Class.h"
#include "framework/TableViewCell.h"
#include "framework/TableViewDataSource.h"
#include "uikit/TableView.h"

#include <map>

namespace fw {

namespace {

// One uninitialised instance per cell class, answering rowHeightForObject; main thread only.
ns::Ref<TableViewCell> prototypeOf(ns::Class* cls)
{
    static std::map<ns::Class*, ns::Ref<TableViewCell>> prototypes;
    auto found = prototypes.find(cls);
    if (found != prototypes.end())
        return found->second;
    // A class whose instance is not a TableViewCell caches a null prototype, so later rows of that
    // class skip alloc and still get kAutomaticHeight.
    auto prototype = std::dynamic_pointer_cast<TableViewCell>(cls->alloc());
    prototypes.emplace(cls, prototype);
    return prototype;
}

} // namespace

double TableViewVarHeightDelegate::heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    auto dataSource = std::dynamic_pointer_cast<TableViewDataSource>(tableView ? tableView->dataSource() : nullptr);
    if (!dataSource)
        return kAutomaticHeight;
    auto object = dataSource->objectForRowAtIndexPath(tableView, indexPath);
    auto* cls = dataSource->cellClassForObject(tableView, object);
    auto prototype = cls ? prototypeOf(cls) : nullptr;
    if (!prototype)
        return kAutomaticHeight;
    return prototype->rowHeightForObject(tableView, object);
}

} // namespace fw
