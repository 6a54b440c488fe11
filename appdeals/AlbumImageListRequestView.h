#pragma once
// The topic banner that fetches its own topics: RequestImageList asks the plain request queue for the
// topic feed at urladdress and shows the topics when they arrive. One request at a time: a new one forgets
// the previous request and its notices. A failed request leaves the banner as it was.
//
// Main thread (the request's ends are brought to it).

#include "appdeals/AlbumImageList.h"

#include <cstdint>
#include <optional>
#include <string>

class Request;
namespace ns {
class Value;
}

class AlbumImageListRequestView : public AlbumImageList {
public:
    // Only flag 1 with data shows the data's topics.
    static constexpr std::int32_t kRequestSucceeded = 1;

    ~AlbumImageListRequestView() override;

    void RequestImageList();
    // The request's ends; a request that is no longer current is ignored.
    void onRequestFinish(const ns::Ref<Request>& request);
    void onRequestError(const ns::Ref<Request>& request);
    void FinishRequestData(const ns::Value& data, std::int32_t flag);

    const ns::Ref<Request>& currentRequest() const { return m_currentRequest; }

    std::optional<std::string> urladdress;

private:
    ns::Ref<Request> m_currentRequest;
};
