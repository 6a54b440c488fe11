#pragma once
// One 76-point row of the paged app table: the icon over a watermark, the decoded title, the rating
// stars, the price (a deal shows its former price struck through), an info line and a download button.
// The icon is fetched only when the owner asks (RefreshImage), so a moving list requests nothing.
// Main thread only.

#include "core/UIThemeViews.h"

#include <optional>
#include <string>

class AppListProtocol;
class AppObject;
class AsyncImageView;
class StarView;
class UIButtonTheme;
class UIImageViewTheme;
class UILabelTheme;

class DataTableItem : public UITableViewCellTheme {
public:
    static constexpr double kRowHeight = 76;
    static constexpr const char* kReuseIdentifier = "AppCell";
    static constexpr const char* kFreeText = "FREE";

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Drops the icon view and the record, for reuse.
    void cleanCellData();
    // Shows the record (a null record only applies the theme).
    void LoadByObject(const ns::Ref<AppObject>& record);
    // Starts the icon's load through the icon cache.
    void RefreshImage();
    // The download button: the record's store address when it names one, else its public store page.
    void onDownLoad();

    // Kept for the owner; the row sends nothing through it. Not retained.
    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

    // The address the download button opens for the record: its store address when that is an http or
    // https address, its public store page when it names none, and nothing for any other address.
    static std::optional<std::string> downloadAddress(const AppObject& record);

    ns::Ref<UIImageViewTheme> defaultimage;
    ns::Ref<AsyncImageView> itemLogo;
    ns::Ref<UILabelTheme> labelTitle;
    ns::Ref<UILabelTheme> labelOther;
    ns::Ref<UILabelTheme> labelPrice;
    ns::Ref<UIImageViewTheme> priceline;
    ns::Ref<StarView> star;
    ns::Ref<UIButtonTheme> btn_DownLoad;
    ns::Ref<UIImageViewTheme> lineview;
    ns::Ref<AppObject> appObject;

private:
    void showPrice(const AppObject& record);
    ns::Weak<AppListProtocol> m_touchdelegate;
};
