#pragma once
// One app tile of the grid, large or small by the settings' size mode: background picture (touched look
// while a finger is down), icon, title, rating stars, price with its strike line, size with its caption,
// and a download button. UpdateSize lays the tile out for a mode and places it, by its tag (100 + its
// position), among the three tiles of a grid row. Main thread.

#include "core/UIThemeViews.h"

#include <cstdint>

class AppListProtocol;
class AppObject;
class AsyncImageView;
class StarView;
class UIImageViewTheme;
class UILabelTheme;
namespace ui {
class Button;
class Image;
class ImageView;
}

class AppsListItem : public UIViewTheme {
public:
    // The tag of the first tile of a row; the tile of position i has tag kFirstTileTag + i.
    static constexpr std::int64_t kFirstTileTag = 100;

    // The elements, laid out as the large tile except that the size and its caption are 60 wide.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // Lays the tile out for the size mode (0 large, any other value small) and centres it at its place
    // in the row.
    void UpdateSize(std::int32_t sizeMode);
    // Picks the day or night pictures of the current size mode by the current theme and shows the
    // untouched one.
    void GetBackImage();
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
    // Shows the record with a new icon view that holds the watermark until RefreshImage.
    void RefreshNoImage(const ns::Ref<AppObject>& record);
    // Loads the record's icon of the current size mode through the icon cache.
    void RefreshImage();
    void RefreshByData(const ns::Ref<AppObject>& record);
    // Removes the icon view from the tile and forgets it.
    void ClearView();
    // Opens the record's store address, as the list rows do.
    void onDownLoad();

    void touchesBegan(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& touches) override;

    ns::Ref<ui::ImageView> backimageview;
    ns::Ref<ui::Image> NormalImage;
    ns::Ref<ui::Image> highLightImage;
    ns::Ref<AsyncImageView> icon;
    ui::Rect iconRect;
    ns::Ref<UILabelTheme> lab_Title;
    ns::Ref<UILabelTheme> lab_Price;
    ns::Ref<UIImageViewTheme> priceline;
    ns::Ref<UILabelTheme> lab_Size;
    ns::Ref<UILabelTheme> lab_SizeText;
    ns::Ref<StarView> star;
    ns::Ref<ui::Button> btn_DownLoad;
    ns::Ref<AppObject> appinfo;

    // The owner of the list; the tile sends it nothing.
    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

private:
    // "FREE" when both prices are 0; else the former price struck through when there is one, or the price.
    void showPrice(const AppObject& record);
    // The theme code the tile is shown in now.
    static std::int32_t currentThemeCode();

    ns::Weak<AppListProtocol> m_touchdelegate;
};
