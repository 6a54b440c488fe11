#pragma once
// What the phone's item lists with a sheet share (the cached-videos pane, the installed-apps list): a table
// that is its own data source and delegate, held by a screen (DownloadListParent, not retained) whose right bar
// item follows every count of rows; a tap opens the sheet "选中 <name>" in the screen's window; the answers of
// a sheet and of a confirmation count only from the one the list showed last, which is then forgotten; and the
// device picker of wireless sharing (AlertTableView) answers the list.
//
// Main thread only.

#include "downloads/screens/AlertTableViewDelegate.h"
#include "downloads/screens/DownloadListParent.h"
#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/TableView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

class SheetListTable : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate,
                       public ui::ActionSheetDelegate, public ui::AlertViewDelegate, public AlertTableViewDelegate {
public:
    // The height of a row and of a section's header.
    static constexpr double kRowHeight = 65;
    static constexpr double kHeaderHeight = 15.5;

    // The screen that shows the list (not retained).
    ns::Ref<DownloadListParent> parentController() const { return m_parentController.lock(); }
    void setParentController(const ns::Ref<DownloadListParent>& parent) { m_parentController = parent; }

    using ui::TableView::numberOfRowsInSection;
    // Sends switchBarButton to the screen, then answers rowCount.
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) final;
    // The answer of the sheet shown last, other than its cancel button, goes to sheetAnswered.
    void clickedButtonAtIndex(const ns::Ref<ui::ActionSheet>& actionSheet, std::int64_t buttonIndex) final;
    // The answer of the confirmation shown last goes to confirmationAnswered.
    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) final;

protected:
    // The rows of the section in the list's copies.
    virtual std::int64_t rowCount(std::int64_t section) const = 0;
    virtual void sheetAnswered(std::int64_t buttonIndex) = 0;
    virtual void confirmationAnswered(const ui::AlertView& alertView, std::int64_t buttonIndex) = 0;

    // Opens the sheet "选中 <name>" with "取消" and the buttons in the screen's window (on the list when it has
    // no screen).
    void showItemSheet(const std::string& name, std::vector<std::string> buttons, std::int64_t destructiveButtonIndex);
    // Shows the alert as the confirmation whose answer counts.
    void presentConfirmation(const ns::Ref<ui::AlertView>& alertView);
    void openDevicePicker();

private:
    ns::Weak<DownloadListParent> m_parentController;
    ns::Weak<ui::ActionSheet> m_sheet;
    ns::Weak<ui::AlertView> m_confirmation;
};
