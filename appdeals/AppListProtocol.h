#pragma once
// What the app lists tell their owner. Every operation is optional: the defaults do nothing and answer
// null, so an owner overrides only what it answers; a list whose owner does not adopt the protocol
// says nothing. Main thread.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <string>

class AppListProtocol {
public:
    virtual ~AppListProtocol() = default;

    // After every page result: loaded 1 when a page came in, 0 when it failed.
    virtual void LoadDataEnd(const ns::Ref<ns::Object>& list, std::int32_t loaded) {}
    // After an unpaged list refilled itself.
    virtual void AddDataEnd(const ns::Ref<ns::Object>& list) {}
    // A topic view was touched: show its list, or its detail.
    virtual ns::Value BoutiqueBeTouchAndShowList(const std::string& text, const ns::Value& object) { return {}; }
    virtual ns::Value BoutiqueBeTouchAndShowDetail(const std::string& text, const ns::Value& object) { return {}; }
    // A record was tapped; the answer is not read by the lists.
    virtual ns::Value ItemBeTouchAndShowDetail(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& record)
    {
        return {};
    }
    // Part of the protocol's declaration; no list sends it.
    virtual void ItemBeTouchToDownload(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& record) {}
};
