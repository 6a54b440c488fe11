#pragma once
// The row of an installed application in the installed-apps list (InstalledTableView), 65 points high: the
// default picture and over it the application's icon at (10, 6, 53, 53), its name in black "Arial-BoldMT"
// 14, and under it "版本 <version>", followed by " | <folder size>" while other applications' folders can
// be read (the installer setting "BreakSandBox") and the size is known, in green "Arial" 10. The icon is
// loaded from the entry's icon address; an entry without one keeps the default picture, as the simulated
// phone gives no icon of an installed application. The row does not hold its entry. Main thread only.

#include "downloads/screens/DownloadedItemCell.h"

class InstalledCellViewiPhone : public DownloadedItemCell {
public:
    static constexpr const char* kVersionFormat = "版本 %@";
    static constexpr const char* kVersionAndSizeFormat = "版本 %@ | %@";

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    // The entry shown (not retained); null after clearOldData.
    ns::Ref<AppUpdateInfo> app() const { return m_app.lock(); }

    // Shows the entry; its folder size is given, read under the installation manager's lock.
    void reloadNewData(const ns::Ref<AppUpdateInfo>& entry, const std::string& folderSize);
    void clearOldData() override;

private:
    ns::Weak<AppUpdateInfo> m_app;
};
