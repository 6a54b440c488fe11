#pragma once
// A photo given up front, for a ListedPhotoSource: the address of its full picture, a small address that
// also serves as its thumbnail, the size the browser lays it out for and a caption, with its place in the
// source that lists it (kUnplacedIndex until a source places it). An address the photo lacks stays absent,
// and the browser then has no picture for that version. The source is not retained. Main thread.

#include "foundation/Object.h"
#include "framework/Photo.h"

#include <optional>
#include <string>

namespace fw {

class ListedPhoto : public ns::Object, public Photo {
public:
    using Text = std::optional<std::string>;

    ns::Ref<ListedPhoto> initWithURL(const Text& URL, const Text& smallURL, ui::Size size, const Text& caption);

    ns::Ref<PhotoSource> photoSource() const override { return m_photoSource.lock(); }
    void setPhotoSource(const ns::Ref<PhotoSource>& source) override { m_photoSource = source; }
    ui::Size size() const override { return m_size; }
    void setSize(ui::Size size) override { m_size = size; }
    std::int64_t index() const override { return m_index; }
    void setIndex(std::int64_t index) override { m_index = index; }
    std::optional<std::string> caption() const override { return m_caption; }
    void setCaption(const std::optional<std::string>& caption) override { m_caption = caption; }
    // Large and medium: the full picture; small: the small picture; thumbnail: the thumbnail; any other
    // version: none.
    std::optional<std::string> URLForVersion(PhotoVersion version) const override;

private:
    ns::Weak<PhotoSource> m_photoSource;
    Text m_URL;
    Text m_smallURL;
    Text m_thumbURL;
    ui::Size m_size;
    std::int64_t m_index = kUnplacedIndex;
    Text m_caption;
};

} // namespace fw
