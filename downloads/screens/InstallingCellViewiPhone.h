#pragma once
// The row of an item in the install step, in the cached-videos pane: its icon and title, "正在缓存", and a
// turning spinner over "处理中". Main thread only.

#include "downloads/screens/DownloadedItemCell.h"

namespace ui {
class ActivityIndicatorView;
}

class InstallingCellViewiPhone : public DownloadedItemCell {
public:
    static constexpr const char* kCachingText = "正在缓存";
    static constexpr const char* kProcessingText = "处理中";

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }

    void reloadNewData(const ns::Ref<AppUpdateInfo>& item);

private:
    ns::Ref<ui::ActivityIndicatorView> m_indicatorView;
};
