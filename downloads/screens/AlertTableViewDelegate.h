#pragma once
// What the device picker (AlertTableView) tells the view that opened it: the device the user chose, as the
// service that the local network reported for it. Main thread.

#include "foundation/Object.h"

namespace sys {
class NetService;
}

class AlertTableViewDelegate {
public:
    virtual ~AlertTableViewDelegate() = default;
    virtual void didSelectNSNetService(const ns::Ref<sys::NetService>& service) = 0;
};
