#pragma once
// Forward declarations of the UI framework's types, for headers that only name them.

namespace fw {

class Model;
class ModelDelegate;
class URLCache;
class URLDataResponse;
class URLJSONResponse;
class URLRequest;
class URLRequestDelegate;
class URLRequestModel;
class URLRequestQueue;
class URLResponse;
class URLXMLResponse;

} // namespace fw
