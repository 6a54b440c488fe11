/*
 * Beyond naming the types, fixes four aliases: Ref and Weak are the standard shared and weak
 * pointers, Array is a vector of Value, and Dictionary is a FlatDictionary of Value.
 */
#pragma once
// Forward declarations of the foundation's types, for headers that only name them.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ns {

class Object;
template <class T>
using Ref = std::shared_ptr<T>;
// A Weak gives a usable Ref only through lock(), and only while some Ref still holds the object.
template <class T>
using Weak = std::weak_ptr<T>;

class Value;
struct Date;
using Array = std::vector<Value>;
template <class T>
class FlatDictionary;
using Dictionary = FlatDictionary<Value>;

class Bundle;
class Clock;
class Coder;
class Coding;
class FileHandle;
class FileManager;
class KeyValueObservable;
class KeyValueObserver;
class ManualClock;
class Notification;
class NotificationCenter;
class Operation;
class OperationQueue;
class RunLoop;
class Thread;
class Timer;
class UserDefaults;
class XMLParser;
class XMLParserDelegate;

} // namespace ns
