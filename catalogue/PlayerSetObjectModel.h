#pragma once
// The request model of one episode set: asks the video index for every document of one series (its head
// document, idx 0, and its episodes or issues), sorted by episode number, 40 a page, and keeps the records
// of every page loaded so far, in reply order.
//
// Paging, finishing and ignored loads work as in PlayerObjectModel. The series id, which comes from a
// reply, goes into the filter with the query syntax escaped and into the address as an escaped component. A document whose "assetName" element has no text gets the empty name (the
// episode list builds its titles from it). Main thread only.

#include "catalogue/PagedIndexRequestModel.h"
#include "catalogue/PlayerSetObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlayerSetObjectModel : public PagedIndexRequestModel {
public:
    // The series id: the assetId its documents share.
    ns::Ref<PlayerSetObjectModel> initWithCategoryQuery(const std::optional<std::string>& categoryQuery);

    const std::optional<std::string>& categoryQuery() const { return m_categoryQuery; }
    void setCategoryQuery(std::optional<std::string> categoryQuery) { m_categoryQuery = std::move(categoryQuery); }
    const std::vector<ns::Ref<PlayerSetObject>>& newsArticles() const { return m_newsArticles; }

    void load(fw::URLRequestCachePolicy cachePolicy, bool more) override;

    // Makes a record of one index document and appends it to the list.
    void parsePlayerSetObject(const ns::Value& document, std::vector<ns::Ref<PlayerSetObject>>& records);

    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;

private:
    std::optional<std::string> m_categoryQuery;
    std::vector<ns::Ref<PlayerSetObject>> m_newsArticles;
};
