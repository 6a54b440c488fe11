#pragma once
// Where a table gets its rows, on the main thread. The row count and the cell are required; every other
// operation is optional (the defaults answer what the table does without them).

#include "foundation/Object.h"
#include "uikit/IndexPath.h"
#include "uikit/TableViewCell.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual std::int64_t numberOfSectionsInTableView(const ns::Ref<TableView>& tableView) { return 1; }
    virtual std::int64_t numberOfRowsInSection(const ns::Ref<TableView>& tableView, std::int64_t section) = 0;
    // The cell of a visible row; a null answer shows an empty row.
    virtual ns::Ref<TableViewCell> cellForRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) = 0;

    // Unset (the default) gives the section no title header or footer.
    virtual std::optional<std::string> titleForHeaderInSection(const ns::Ref<TableView>& tableView, std::int64_t section) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(const ns::Ref<TableView>& tableView, std::int64_t section) { return std::nullopt; }

    // Editing and moving; rows can be edited and cannot be moved unless the data source says otherwise. Only a
    // data source that also answers TableViewEditingDataSource deletes or inserts rows.
    virtual bool canEditRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) { return true; }
    virtual bool canMoveRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) { return false; }
    virtual void moveRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& from, const IndexPath& to) {}

    // The titles of the section index at the right edge; none by default.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(const ns::Ref<TableView>& tableView) { return {}; }
};

// What a data source answers when it carries out the deletions (and insertions) a person makes: on the phone,
// only such a list shows a swiped row's delete button or takes a deletion while editing.
class TableViewEditingDataSource {
public:
    virtual ~TableViewEditingDataSource() = default;
    virtual void commitEditingStyle(const ns::Ref<TableView>& tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) = 0;
};

} // namespace ui
