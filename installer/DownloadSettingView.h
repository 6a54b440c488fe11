#pragma once
// The installer's settings panel: on its rounded back image the title "设置" and a close button, and a
// grouped table of three sections: the two installer switches ("安装后删除软件包", "更新气泡提示"), kept in
// ConfigRestoreHelper and saved at each change; seven contact and information rows (the contact accounts
// come from the bundle's "aboutinfo" resource, the microblog handle and the web site address from the
// settings "MicroblogHandle" and "ProductWebSiteAddress"); and "删除本地缓存", which clears the local cache
// through LocalFileUtility once per panel. Below the table, the product's name and version. In a panel
// narrower than the tablet's, the switches keep to the rows' right end and a row's text that would run past
// it gets smaller.
//
// The web site row opens the address through the application's open-URL; the introduction row posts
// kShowHelperViewNotice. The other contact rows only show their text.
//
// Main thread.

#include "foundation/NoticeName.h"
#include "foundation/Value.h"
#include "uikit/AlertView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"
#include "uikit/View.h"

#include <cstdint>
#include <string>
#include <vector>

class ConfigRestoreHelper;

namespace ui {
class Label;
class Switch;
class TableView;
}

class DownloadSettingView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate, public ui::AlertViewDelegate {
public:
    // Posted (no object) when the introduction row is chosen.
    static constexpr ns::NoticeName<ns::NoObject> kShowHelperViewNotice { "AI_ShowHelperView" };
    static constexpr const char* kTitle = "设置";
    static constexpr const char* kMicroblogHandleKey = "MicroblogHandle";
    static constexpr const char* kProductWebSiteKey = "ProductWebSiteAddress";
    static constexpr double kRowHeight = 53;

    enum Section : std::int64_t { SectionSettings = 0, SectionContacts = 1, SectionCache = 2 };
    // The rows of the contact section.
    enum ContactRow : std::int64_t { RowShare, RowFeedback, RowMicroblog, RowMSN, RowQQ, RowWebSite, RowIntroduction, ContactRowCount };

    // Builds the panel over the frame's size; the switches show the stored settings. The panel follows
    // later changes of its frame.
    ns::Ref<View> initWithFrame(const ui::Rect& frame) override;
    // For a panel too short for its rows: the list scrolls, and ends above the footer, so that no row
    // passes under it.
    void scrollListAboveFooter();

    // The switches' value changes: store the switch's state and save.
    void isClearAppFile(const ns::Ref<ns::Object>& sender);
    void isShowUpdateCount(const ns::Ref<ns::Object>& sender);
    // The close button; the owner of the panel decides what closing means.
    void onClose(const ns::Ref<ns::Object>& sender);

    const std::vector<std::string>& titleArray() const { return m_titleArray; }
    void setTitleArray(std::vector<std::string> titles) { m_titleArray = std::move(titles); }
    // Not retained; the panel does not call it.
    ns::Ref<ns::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<ns::Object>& delegate) { m_delegate = delegate; }

    const ns::Ref<ui::TableView>& contentTable() const { return m_contentTable; }
    const ns::Ref<ui::Switch>& clearFile() const { return m_clearFile; }
    const ns::Ref<ui::Switch>& showUpdate() const { return m_showUpdate; }
    bool clearCacheDisabled() const { return m_clearCacheDisabled; }

    // The text of a contact row.
    std::string contactText(std::int64_t row) const;

    std::int64_t numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView) override;
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

private:
    ns::Ref<ui::TableViewCell> settingsCell(std::int64_t row, double rowWidth) const;
    ns::Ref<ui::TableViewCell> contactCell(std::int64_t row, double rowWidth) const;
    ns::Ref<ui::TableViewCell> cacheCell(double width);
    void clearLocalCache(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath);

    ns::Ref<ui::TableView> m_contentTable;
    std::vector<std::string> m_titleArray;
    ns::Ref<ui::Switch> m_clearFile;
    ns::Ref<ui::Switch> m_showUpdate;
    ns::Value m_dataSource;
    ns::Weak<ns::Object> m_delegate;
    ns::Ref<ui::Label> m_clearCacheLabel;
    bool m_clearCacheDisabled = false;
};
