#pragma once
// The row of a finished item in the cached-videos pane: its icon and title, "选中播放", and a mark for
// the states that have one (the resume mark for a cached video, state 8; the unsupported mark, state 7).
// The row holds its item. Main thread only.

#include "downloads/screens/DownloadedItemCell.h"

namespace ui {
class ImageView;
}

class LoadedCellViewiPhone : public DownloadedItemCell {
public:
    static constexpr const char* kPlayText = "选中播放";
    static constexpr const char* kResumeMarkImage = "download_resume.png";
    static constexpr const char* kUnsupportedMarkImage = "download_unsupport.png";

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    // The item shown (kept after clearOldData until the next item).
    const ns::Ref<AppUpdateInfo>& app() const { return m_app; }
    // The state's mark; null for a state without one.
    const ns::Ref<ui::ImageView>& stateMark() const { return m_stateMark; }

    void reloadNewData(const ns::Ref<AppUpdateInfo>& item);
    // Also removes the mark.
    void clearOldData() override;

private:
    ns::Ref<AppUpdateInfo> m_app;
    ns::Ref<ui::ImageView> m_stateMark;
};
