#pragma once
// One still of the photo viewer: the address of its full picture, a small address that also serves as its
// thumbnail, the size the browser lays it out for, a caption, and its place in the source that numbered it
// (the largest 64-bit value until a source does). An address a still lacks stays absent, and the browser then
// has no picture for that version. The source is not retained. Main thread.

#include "foundation/Object.h"
#include "framework/Photo.h"

#include <optional>
#include <string>

class AppPhoto : public ns::Object, public fw::Photo {
public:
    using Text = std::optional<std::string>;

    ns::Ref<AppPhoto> initWithURL(const Text& URL, const Text& smallURL, ui::Size size, const Text& caption);
    ns::Ref<AppPhoto> initWithURL(const Text& URL, const Text& smallURL, ui::Size size);

    ns::Ref<fw::PhotoSource> photoSource() const override { return m_photoSource.lock(); }
    void setPhotoSource(const ns::Ref<fw::PhotoSource>& source) override { m_photoSource = source; }
    ui::Size size() const override { return m_size; }
    void setSize(ui::Size size) override { m_size = size; }
    std::int64_t index() const override { return m_index; }
    void setIndex(std::int64_t index) override { m_index = index; }
    std::optional<std::string> caption() const override { return m_caption; }
    void setCaption(const std::optional<std::string>& caption) override { m_caption = caption; }
    // Large and medium: the full picture; small: the small picture; thumbnail: the thumbnail; any other
    // version: none.
    std::optional<std::string> URLForVersion(fw::PhotoVersion version) const override;

private:
    ns::Weak<fw::PhotoSource> m_photoSource;
    Text m_URL;
    Text m_smallURL;
    Text m_thumbURL;
    ui::Size m_size;
    std::int64_t m_index = kUnplacedIndex;
    Text m_caption;
};
