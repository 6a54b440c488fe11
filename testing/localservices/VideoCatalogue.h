#pragma once
// The fixture data set of the video index, made by the project itself from word lists and a fixed seed, so
// every run gives the same documents in the same order (no real catalogue is copied).
//
// It holds films (asset type 10), TV series (11) and cartoons (13) with their episodes, variety shows (12)
// with their issues, and a few documents of type 16. A series is one head document (idx 0, "type" 0) and
// its episodes (idx 1..n, "type" 1) sharing the head's "id"; films and type-16 documents stand alone
// ("type" 0). Every ordinary document carries the nineteen record fields; a few documents carry edge values
// on purpose (see the constants below). Each head document names an icon and a photo path on the image
// server, each with a colour of its own.
//
// What the screens rely on (testing/localservices/README.md lists it): more than three catalogue pages of
// 40 of every type; each pair of a region ("origintype") and a year of the category picker on at least two
// films, and kBusyRegion with kBusyYear on more; several TV series of 25 episodes or more, one of more
// than 40; records without a rating.
//
// Built once; read-only afterwards, so any thread may read it.

#include "localservices/IndexDocument.h"
#include "localservices/SolidPicture.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace localservices {

class VideoCatalogue {
public:
    using Image = SolidPicture;

    // Edge documents, found by their "key": a film whose year is 0, a film without a "year" field, a film
    // whose introduction is an empty text, an episode whose name is an empty text, and a document whose
    // texts hold the characters XML must escape.
    static constexpr const char* kKeyYearZero = "edge-year-zero";
    static constexpr const char* kKeyNoYear = "edge-no-year";
    static constexpr const char* kKeyEmptyIntroduction = "edge-empty-introduction";
    static constexpr const char* kKeyEmptyEpisodeName = "edge-empty-episode-name";
    static constexpr const char* kKeyMarkup = "edge-markup";
    // Documents without a "vote" field (no rating): some films, and one TV series with its episodes. Their
    // keys begin with this.
    static constexpr const char* kKeyNoVotePrefix = "edge-no-vote-";

    // The pair of a region ("origintype") and a year with the most films.
    static constexpr const char* kBusyRegion = "内地";
    static constexpr const char* kBusyYear = "2012";

    // The process's one data set.
    static const VideoCatalogue& shared();

    VideoCatalogue();

    const std::vector<IndexDocument>& documents() const { return m_documents; }
    // The document with that "key", or null.
    const IndexDocument* documentWithKey(const std::string& key) const;
    // The image at an icon or photo path of the data set, or nothing for any other path.
    std::optional<Image> image(const std::string& path) const;
    const std::map<std::string, Image>& images() const { return m_images; }

private:
    std::vector<IndexDocument> m_documents;
    std::map<std::string, Image> m_images;
};

} // namespace localservices
