/*
 * Builds the store's encrypted app-id form and, when the caller gave ids in postData, turns the
 * request into a POST of that form before the base class queues it. formText puts the fields in a
 * fixed order and percent-escapes each value. encryptedAppIds encrypts the ids under the key
 * setting and hex-encodes the result. applicationId picks the service id by device idiom.
 */
#include "store/A17RequestHandler.h"

#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/Digest.h"
#include "foundation/URLEscaping.h"
#include "store/DESCryptor.h"
#include "uikit/Device.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace {

std::string formValue(std::string_view value) { return ns::stringByAddingPercentEscapesForComponent(value); }

std::string encryptedAppIds(const std::string& appIds)
{
    const std::span<const std::uint8_t> bytes = ns::bytesOf(appIds);
    const auto encrypted = DESCryptor::Encryptor(
        ns::Data(bytes.begin(), bytes.end()), device::Settings::shared().text(kStoreFormKeySetting));
    // When the encryptor gives no result, the hex text of an empty Data is sent, so "aids" carries
    // an empty value and the request still goes out.
    return ns::hexString(encrypted.value_or(ns::Data {}));
}

std::string applicationId()
{
    // Only the Pad idiom counts as a tablet; every other idiom takes the phone id.
    const bool tablet = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    return device::Settings::shared().text(tablet ? kStoreFormTabletAppIdSetting : kStoreFormPhoneAppIdSetting);
}

std::string formText(const std::string& appIds)
{
    const std::string version = ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    return "ver=A17&uid=" + formValue(ui::Device::currentDevice().identifierForVendor())
        + "&aids=" + formValue(encryptedAppIds(appIds)) + "&v=" + formValue(version)
        + "&pid=" + formValue(applicationId());
}

} // namespace

std::shared_ptr<A17RequestHandler> A17RequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    return self<A17RequestHandler>();
}

void A17RequestHandler::startContentRequest()
{
    if (!postData().empty()) {
        // Method and header are set before the base call below, which starts the transfer; without
        // postData neither is touched and the base sends a plain GET.
        setRequestMethod("POST");
        addRequestHeader("Content-Type", kFormContentType);
        appendPostData(formText(postData()));
    }
    ContentServiceRequest::startContentRequest();
}
