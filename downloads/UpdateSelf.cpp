/*
 * Checks whether the installer's manifest offers a newer bundle version and publishes the result
 * through the observable toUpdate value. startCheck sends an asynchronous request with the checker
 * as its delegate and keeps a strong reference to itself in m_selfHold. requestDone or
 * requestWentWrong then calls answer, which drops the request and that hold before setting the
 * value.
 */
#include "downloads/UpdateSelf.h"

#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/PropertyList.h"
#include "foundation/ThreadCheck.h"
#include "http/Request.h"
#include "store/VersionCompare.h"

UpdateSelf::~UpdateSelf()
{
    if (m_verRequest)
        m_verRequest->clearDelegatesAndCancel();
}

ns::Ref<UpdateSelf> UpdateSelf::init()
{
    setValue(ns::Value(static_cast<int>(AnswerUnknown)), kToUpdateKey);
    return self<UpdateSelf>();
}

int UpdateSelf::toUpdate() const
{
    return static_cast<int>(valueForKey(kToUpdateKey).integerValue());
}

void UpdateSelf::startCheck()
{
    ns::checkMainThread();
    if (m_verRequest)
        return;
    const auto request = ns::alloc<http::Request>()->initWithURL(device::Settings::shared().serviceAddress(kInstallManifestAddressKey));
    // When no request can be made from the configured address, 2 is published at once and no
    // self-hold is taken.
    if (!request) {
        answer(AnswerNotNewer);
        return;
    }
    m_verRequest = request;
    // The request refers to the checker only as its delegate; this hold keeps it alive until
    // answer releases it.
    m_selfHold = self<UpdateSelf>();
    request->setDelegate(std::static_pointer_cast<http::RequestDelegate>(m_selfHold));
    request->setDidFinishSelector(&UpdateSelf::requestDone);
    request->setDidFailSelector(&UpdateSelf::requestWentWrong);
    request->startAsynchronous();
}

std::optional<std::string> UpdateSelf::offeredVersion(const ns::Data& reply)
{
    const ns::Value manifest = ns::PropertyList::dictionaryWithContentsOfData(reply);
    const ns::Value* items = manifest.isDictionary() ? manifest.find("items") : nullptr;
    // Each step requires the expected type, so a reply that is not a dictionary, lacks "items" or
    // has an empty array yields nothing; only the first item is consulted.
    if (!items || !items->isArray() || items->asArray().empty())
        return std::nullopt;
    const ns::Value& first = items->asArray().front();
    const ns::Value* metadata = first.isDictionary() ? first.find("metadata") : nullptr;
    const ns::Value* version = metadata && metadata->isDictionary() ? metadata->find("bundle-version") : nullptr;
    if (!version || !version->isText())
        return std::nullopt;
    return version->stringValue();
}

void UpdateSelf::requestDone(const std::shared_ptr<http::Request>& request)
{
    ns::checkMainThread();
    const auto offered = offeredVersion(request->responseData());
    const std::string own = ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    // Only a result of 1 counts as newer. An offered "2.1" against the bundle's own "2.0.9"
    // differs at the second component and answers 1, while "2.0" against "2.0.0" is equal and
    // answers 2.
    answer(offered && compareVersions(*offered, own) == 1 ? AnswerNewer : AnswerNotNewer);
}

void UpdateSelf::requestWentWrong(const std::shared_ptr<http::Request>&)
{
    ns::checkMainThread();
    answer(AnswerNotNewer);
}

void UpdateSelf::answer(Answer answer)
{
    // Resetting the request before publishing lets an observer start a new check from inside the
    // change notification.
    m_verRequest.reset();
    // The observers are told while the checker still holds itself.
    const ns::Ref<UpdateSelf> hold = std::move(m_selfHold);
    setValue(ns::Value(static_cast<int>(answer)), kToUpdateKey);
}
