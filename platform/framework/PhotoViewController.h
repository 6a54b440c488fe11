#pragma once
// The framework's photo browser: shows the photos of a photo source one at a time, full screen, in a
// horizontally paged scroll view whose pages are network image views, with the centre photo's caption
// under it and a title such as "3 of 5".
//
// The source is the controller's model (a source that is not also a fw::Model leaves a plain model); the
// browser hears the source's loads through the model's delegate calls and lays its pages out again when a
// load finishes. The centre page and its two neighbours load the photo's Large address (the Small one when
// it has no large); a photo with no address, or whose file or reply is missing or not a picture, shows the
// browser's empty picture (defaultImage) and writes a log line. Moving to a photo (moveToPhotoAtIndex,
// next, previous, a page drag) changes the centre photo, the caption and the title: "3 of 5" with more
// than one photo, else the source's title. Main thread only.

#include "framework/ModelViewController.h"
#include "uikit/ScrollViewDelegate.h"

#include <cstdint>
#include <vector>

namespace ui {
class Image;
class Label;
class ScrollView;
}

namespace fw {

class ImageView;
class Photo;
class PhotoSource;

class PhotoViewController : public ModelViewController, public ui::ScrollViewDelegate {
public:
    PhotoViewController();
    ~PhotoViewController() override;

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName,
        const ns::Ref<ns::Object>& bundle) override;
    // A browser on the photo's source, centred on it.
    ns::Ref<ui::ViewController> initWithPhoto(const ns::Ref<Photo>& photo);
    ns::Ref<ui::ViewController> initWithPhotoSource(const ns::Ref<PhotoSource>& source);

    ns::Ref<PhotoSource> photoSource() const { return m_photoSource; }
    // Makes the source the model and shows its first photo (or none).
    void setPhotoSource(const ns::Ref<PhotoSource>& source);

    // The photo shown; null when none.
    ns::Ref<Photo> centerPhoto() const { return m_centerPhoto; }
    // Shows the photo (it should belong to the source); a photo of another source becomes the source.
    void setCenterPhoto(const ns::Ref<Photo>& photo);
    // The index shown; -1 when there is no photo.
    std::int64_t centerPhotoIndex() const { return m_centerPhotoIndex; }
    // Shows the photo at the index (clamped to the source's photos).
    void moveToPhotoAtIndex(std::int64_t index, bool withDelay);
    void showNextPhoto();
    void showPreviousPhoto();

    // The picture shown for a photo that has none.
    ns::Ref<ui::Image> defaultImage;

    // The text under the photo: the centre photo's caption (empty when none).
    std::string captionText() const;
    // The pages, one image view per photo place.
    const std::vector<ns::Ref<ImageView>>& pageViews() const { return m_pageViews; }
    const ns::Ref<ui::ScrollView>& scrollView() const { return m_scrollView; }

    void loadView() override;
    void viewDidUnload() override;
    // The pages take the scroll view's size again when the view was sized after it was made (a navigation
    // stack lays it out under its bar), so that each picture fits the room it is shown in.
    void viewWillLayoutSubviews() override;

    // The model view controller's state changes: the pages follow the source when it is shown (also after
    // each finished load) and when it turns out empty.
    void showModel(bool show) override;
    void showEmpty(bool show) override;
    // Whether the source is loaded and has photos.
    bool canShowModel() override;

    // The page the scroll view settles on becomes the centre photo.
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override;
    // A drag that ends on a page boundary settles there at once.
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;

protected:
    ns::Ref<Model> createModel() override;

private:
    void layoutPages();
    void updateChrome();
    void loadPage(std::int64_t index);

    ns::Ref<PhotoSource> m_photoSource;
    ns::Ref<Photo> m_centerPhoto;
    std::int64_t m_centerPhotoIndex = -1;
    ns::Ref<ui::ScrollView> m_scrollView;
    std::vector<ns::Ref<ImageView>> m_pageViews;
    ns::Ref<ui::Label> m_captionLabel;
};

} // namespace fw
