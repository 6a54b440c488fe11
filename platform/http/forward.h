#pragma once
// Forward declarations of the HTTP client's types, for headers that only name them.

namespace http {

class DownloadCache;
class ProgressDelegate;
class Queue;
class QueueDelegate;
class Request;
class RequestDelegate;
class URLConnection;
class URLConnectionDelegate;
struct Error;
struct URLRequest;
struct URLResponse;

} // namespace http
