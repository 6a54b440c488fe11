#pragma once
// One table row of the app grid: three tiles (tags 100 to 102), shown for as many records as the row gets.
// Before it shows records, the row lays its tiles out again when the settings' size mode or the current
// theme changed since they were last applied. Main thread.

#include "core/UIThemeViews.h"
#include "foundation/NoticeName.h"
#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AppListProtocol;
class AppObject;
class AppsListItem;
namespace ui {
class TableView;
}

class AppListTableItem : public UITableViewCellTheme {
public:
    static constexpr const char* kReuseIdentifier = "AppListTableItem";
    // Posted when the settings' tile size mode changed; the grids refill themselves.
    static constexpr ns::NoticeName<ns::NoObject> kChangeAppSizeNotification { "Notification_Setting_ChangeAppSize" };

    // Table rows for the records, three to a row.
    static std::int64_t rowCountForRecords(std::size_t recordCount);
    // The row `row` of a grid table: a reused row emptied, or a new one without accessory, filled with the
    // records of that row.
    static ns::Ref<AppListTableItem> gridRow(const ns::Ref<ui::TableView>& table,
                                             const std::vector<ns::Ref<AppObject>>& records, std::int64_t row,
                                             const ns::Ref<AppListProtocol>& owner);
    // Every tile of the table's visible rows loads its icon.
    static void refreshVisibleRowImages(const ns::Ref<ui::TableView>& table);
    // The height of a grid row in the current size mode.
    static double rowHeightForCurrentSizeMode();

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    // Stores the owner and hands it to each tile.
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate);

    // Every tile emptied and hidden.
    void cleanCellData();
    // Shows the records on the first tiles; a record beyond the third finds no tile.
    void LoadByObjects(const std::vector<ns::Ref<AppObject>>& records);
    void JudgeModelAndTheme();
    // Every tile loads its icon.
    void RefreshImage();
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;

    std::int32_t currentTheme = 0; // the theme code the tiles were last themed with
    std::int32_t currentmodel = 0; // the size mode the tiles are laid out for

    // The tile of position `index` (0 to 2), or null.
    ns::Ref<AppsListItem> tile(std::int64_t index);

private:
    // Runs the step on each of the three tiles.
    template <class Step>
    void forEachTile(Step step);

    ns::Weak<AppListProtocol> m_touchdelegate;
};
