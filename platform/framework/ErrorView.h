#pragma once
// The status view of an empty or failed list: an image, a title and a subtitle, centred in its frame
// (parts without content take no room). Main thread only.

#include "uikit/View.h"

#include <string>

namespace ui {
class Image;
class ImageView;
class Label;
}

namespace fw {

class ErrorView : public ui::View {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    ns::Ref<ErrorView> initWithTitle(const std::string& title, const std::string& subtitle, const ns::Ref<ui::Image>& image);

    std::string title() const;
    void setTitle(const std::string& title);
    std::string subtitle() const;
    void setSubtitle(const std::string& subtitle);
    ns::Ref<ui::Image> image() const;
    void setImage(const ns::Ref<ui::Image>& image);

    const ns::Ref<ui::Label>& titleView() const { return m_titleView; }
    const ns::Ref<ui::Label>& subtitleView() const { return m_subtitleView; }
    const ns::Ref<ui::ImageView>& imageView() const { return m_imageView; }

    void layoutSubviews() override;

private:
    ns::Ref<ui::Label> m_titleView;
    ns::Ref<ui::Label> m_subtitleView;
    ns::Ref<ui::ImageView> m_imageView;
};

} // namespace fw
