#pragma once
// One picture of the help pictures (and the twin of the photo viewer's photos): its address, a small address
// also used as the thumbnail, a size, a caption, and its place in a source (the largest 64-bit value until
// a source places it). The source is not retained. Main thread.

#include "foundation/Object.h"
#include "framework/Photo.h"

#include <optional>
#include <string>

class HelpPhoto : public ns::Object, public fw::Photo {
public:
    ns::Ref<HelpPhoto> initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size);
    ns::Ref<HelpPhoto> initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size,
        const std::optional<std::string>& caption);

    ns::Ref<fw::PhotoSource> photoSource() const override { return m_photoSource.lock(); }
    void setPhotoSource(const ns::Ref<fw::PhotoSource>& source) override { m_photoSource = source; }
    ui::Size size() const override { return m_size; }
    void setSize(ui::Size size) override { m_size = size; }
    std::int64_t index() const override { return m_index; }
    void setIndex(std::int64_t index) override { m_index = index; }
    std::optional<std::string> caption() const override { return m_caption; }
    void setCaption(const std::optional<std::string>& caption) override { m_caption = caption; }
    // Large and medium: the address; small: the small address; thumbnail: the thumbnail address; else none.
    std::optional<std::string> URLForVersion(fw::PhotoVersion version) const override;

private:
    ns::Weak<fw::PhotoSource> m_photoSource;
    std::string m_URL;
    std::optional<std::string> m_smallURL;
    std::optional<std::string> m_thumbURL;
    ui::Size m_size;
    std::int64_t m_index = kUnplacedIndex;
    std::optional<std::string> m_caption;
};
