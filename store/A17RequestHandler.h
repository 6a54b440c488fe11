#pragma once
// The store's encrypted form: posts the caller's app ids to the caller's address as the form
//   ver=A17&uid=<vendor identifier>&aids=<ids, encrypted>&v=<CFBundleVersion>&pid=<application id>
// with "Content-Type: application/x-www-form-urlencoded". "aids" is postData's UTF-8 bytes encrypted with
// DESCryptor under the key text of the setting kStoreFormKeySetting, as lower-case hexadecimal; "pid" is
// the service's id for the kind of device, the setting kStoreFormTabletAppIdSetting on a tablet and
// kStoreFormPhoneAppIdSetting on any other device. Each value is percent-escaped as a form value (the
// values the service expects hold only letters, digits, hyphens and dots, which pass unchanged). The key
// text is a secret shared with the service: it is never logged.
//
// An empty postData sends a GET of the address without a body. The reply is not read and nothing is
// published; the request keeps itself alive until its transfer ends, so the caller may let go of it.
//
//   auto form = ns::alloc<A17RequestHandler>()->initWithURL(storeServiceURL(kA17ServicePath));
//   form->setPostData("581001,581002");
//   form->startContentRequest();
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <memory>
#include <string>

inline constexpr const char* kStoreFormKeySetting = "StoreFormCipherKey";
inline constexpr const char* kStoreFormTabletAppIdSetting = "StoreFormTabletAppId";
inline constexpr const char* kStoreFormPhoneAppIdSetting = "StoreFormPhoneAppId";

class A17RequestHandler : public ContentServiceRequest {
public:
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

    std::shared_ptr<A17RequestHandler> initWithURL(const std::string& url);

    // With postData: makes the request a POST of the form; then queues it through the base.
    void startContentRequest() override;
};
