/*
 * Reads JSON with the yajl event parser and writes it with the yajl generator. Parsing feeds
 * yajl_parse through kCallbacks, whose handlers route each event into a Builder passed as context.
 * Scalars are added to the innermost open container, containers are pushed on open and folded into
 * their parent on close, and the outermost finished value becomes the root. A handler answering 0
 * cancels the parse with Builder.error set. Writing walks a Value recursively through writeValue
 * and stops at the first status that is not ok.
 */
#include "foundation/JSON.h"

#include "foundation/Log.h"

#include <nettle/base64.h>
#include <yajl/yajl_gen.h>
#include <yajl/yajl_parse.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <exception>
#include <vector>

namespace ns {

namespace {

// Builds the value from the parser's events: open containers on a stack, each with its pending key.
struct Builder {
    // Containers still being filled, innermost last; its size is the current nesting depth.
    std::vector<Value> stack;
    std::vector<std::string> keys; // one per open container; used by dictionaries
    Value root;
    bool haveRoot = false;
    std::string error; // why we cancelled the parse

    int add(Value value)
    {
        if (stack.empty()) {
            root = std::move(value);
            haveRoot = true;
        } else if (stack.back().isArray()) {
            stack.back().mutableArray().push_back(std::move(value));
        } else {
            // Consumes the key set by the map-key event. Moving it out is harmless because the
            // next member's key event assigns it again. insert_or_assign makes a repeated key keep
            // its last value.
            stack.back().mutableDictionary().insert_or_assign(std::move(keys.back()), std::move(value));
        }
        return 1;
    }

    int open(Value container)
    {
        // Refuses one container past kMaxDepth: the 513th nested open answers 0, which stops yajl
        // and leaves this message as the failure.
        if (stack.size() == static_cast<std::size_t>(JSON::kMaxDepth)) {
            error = "nested deeper than " + std::to_string(JSON::kMaxDepth) + " levels";
            return 0;
        }
        stack.push_back(std::move(container));
        keys.emplace_back();
        return 1;
    }

    int close()
    {
        // yajl matches each close with an earlier open, so the stack holds the container being
        // closed. The finished container is then added like any scalar, to its parent or as the
        // root.
        Value done = std::move(stack.back());
        stack.pop_back();
        keys.pop_back();
        return add(std::move(done));
    }

    int number(std::string_view text)
    {
        const char* first = text.data();
        const char* last = first + text.size();
        // Only texts with no '.', 'e' or 'E' are tried as integers. One that does not fit in 64
        // bits, such as "18446744073709551616", fails as out of range and is read as the real
        // 1.8446744073709552e19 instead.
        if (text.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t integer = 0;
            const auto [end, status] = std::from_chars(first, last, integer);
            if (status == std::errc() && end == last)
                return add(Value(integer));
        }
        double real = 0;
        const auto [end, status] = std::from_chars(first, last, real);
        // A real beyond double's range, such as "1e400", makes from_chars report out of range, and
        // the parse is cancelled.
        if (status != std::errc() || end != last) {
            error = "number out of range: " + std::string(text);
            return 0;
        }
        return add(Value(real));
    }

    // Runs one event; a failure to allocate cancels the parse instead of crossing the C library.
    template <class Fn>
    static int guarded(void* context, Fn&& fn)
    {
        // context is the Builder that JSON::parse hands to yajl_alloc.
        auto& builder = *static_cast<Builder*>(context);
        try {
            return fn(builder);
        } catch (const std::exception& e) {
            builder.error = e.what();
            return 0;
        }
    }
};

// Handlers in yajl_callbacks order: null, boolean, integer, double, number, string, start map, map
// key, end map, start array, end array. With the integer and double slots left null, yajl passes
// every number to the number handler as its raw text.
const yajl_callbacks kCallbacks = {
    [](void* c) { return Builder::guarded(c, [](Builder& b) { return b.add(Value()); }); },
    [](void* c, int flag) { return Builder::guarded(c, [&](Builder& b) { return b.add(Value(flag != 0)); }); },
    nullptr, // integers and reals arrive through the number callback
    nullptr,
    [](void* c, const char* text, size_t length) {
        return Builder::guarded(c, [&](Builder& b) { return b.number(std::string_view(text, length)); });
    },
    [](void* c, const unsigned char* text, size_t length) {
        return Builder::guarded(
            c, [&](Builder& b) { return b.add(Value(std::string(reinterpret_cast<const char*>(text), length))); });
    },
    [](void* c) { return Builder::guarded(c, [](Builder& b) { return b.open(Value(Dictionary {})); }); },
    [](void* c, const unsigned char* key, size_t length) {
        return Builder::guarded(c, [&](Builder& b) {
            // Only records the key in the innermost container's slot; the value event that follows
            // stores it.
            b.keys.back().assign(reinterpret_cast<const char*>(key), length);
            return 1;
        });
    },
    [](void* c) { return Builder::guarded(c, [](Builder& b) { return b.close(); }); },
    [](void* c) { return Builder::guarded(c, [](Builder& b) { return b.open(Value(Array {})); }); },
    [](void* c) { return Builder::guarded(c, [](Builder& b) { return b.close(); }); },
};

std::string base64(const Data& data)
{
    // Four characters for each started group of three bytes, '=' padding included; 5 bytes give 8
    // characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), data.size(), data.data());
    return out;
}

// Shortest text that reads back as the same double, marked as a real when it would read as an integer.
std::string realText(double real)
{
    char buffer[64];
    // to_chars with no format gives the shortest text that reads back as the same double. 64 bytes
    // hold any finite double in that form.
    const auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, real);
    std::string text(buffer, end);
    // 2.0 comes out as "2" and gets ".0" added. 1e20 comes out as "1e+20" and is kept as it is,
    // since its 'e' already marks a real.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

yajl_gen_status writeText(yajl_gen gen, std::string_view text)
{
    return yajl_gen_string(gen, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

yajl_gen_status writeValue(yajl_gen gen, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
    // Objects have no JSON form and are written as null, like Null.
    case Value::Type::Object:
        return yajl_gen_null(gen);
    case Value::Type::Bool:
        return yajl_gen_bool(gen, value.asBool() ? 1 : 0);
    case Value::Type::Integer:
        return yajl_gen_integer(gen, value.asInteger());
    case Value::Type::Real: {
        // JSON has no NaN or infinity, so these become null.
        if (!std::isfinite(value.asReal()))
            return yajl_gen_null(gen);
        const std::string text = realText(value.asReal());
        return yajl_gen_number(gen, text.data(), text.size());
    }
    case Value::Type::Text:
        return writeText(gen, value.asText());
    case Value::Type::Data:
        return writeText(gen, base64(value.asData()));
    case Value::Type::Date: {
        // Floors to whole seconds, so -1.9 (just before the epoch) becomes -2 and is written as
        // 23:59:58 of the day before, not rounded toward zero.
        const double seconds = std::floor(value.asDate().secondsSince1970);
        std::tm parts {};
        const auto time = static_cast<std::time_t>(seconds);
        char buffer[64];
        // Non-finite times, times beyond 1e15 seconds either way and times gmtime_r cannot split
        // are written as null instead of a date.
        if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15 || !gmtime_r(&time, &parts))
            return yajl_gen_null(gen);
        const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
        return writeText(gen, std::string_view(buffer, length));
    }
    case Value::Type::Array: {
        yajl_gen_status status = yajl_gen_array_open(gen);
        for (const auto& item : value.asArray()) {
            // Checks each previous write before the next item; the last item's status is checked
            // after the loop.
            if (status != yajl_gen_status_ok)
                return status;
            status = writeValue(gen, item);
        }
        return status == yajl_gen_status_ok ? yajl_gen_array_close(gen) : status;
    }
    case Value::Type::Dictionary: {
        yajl_gen_status status = yajl_gen_map_open(gen);
        for (const auto& [key, item] : value.asDictionary()) {
            if (status == yajl_gen_status_ok)
                status = writeText(gen, key);
            if (status == yajl_gen_status_ok)
                status = writeValue(gen, item);
            if (status != yajl_gen_status_ok)
                return status;
        }
        return status == yajl_gen_status_ok ? yajl_gen_map_close(gen) : status;
    }
    }
    // Reached only for a type value no case above names. yajl_gen_generation_complete is not ok,
    // so write() logs it as a failure.
    return yajl_gen_generation_complete;
}

} // namespace

Value JSON::parse(std::span<const std::uint8_t> bytes)
{
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Value JSON::parse(std::string_view text)
{
    Builder builder;
    // Default allocator; builder is the context every callback receives.
    yajl_handle handle = yajl_alloc(&kCallbacks, nullptr, &builder);
    if (!handle) {
        log("JSON: out of memory");
        return {};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    yajl_status status = yajl_parse(handle, bytes, text.size());
    // yajl_complete_parse ends the input, so truncated text such as "[1," fails here instead of
    // passing.
    if (status == yajl_status_ok)
        status = yajl_complete_parse(handle);

    std::string failure;
    // The Builder's message goes first: when a handler cancels, yajl's own error only says that
    // the client cancelled.
    if (!builder.error.empty()) {
        failure = builder.error;
    } else if (status != yajl_status_ok) {
        // Verbose 0 asks for the short message. The trailing newline or spaces are trimmed so the
        // log stays one line.
        unsigned char* message = yajl_get_error(handle, 0, bytes, text.size());
        failure = reinterpret_cast<const char*>(message);
        yajl_free_error(handle, message);
        while (!failure.empty() && (failure.back() == '\n' || failure.back() == ' '))
            failure.pop_back();
    } else if (!builder.haveRoot) {
        // Covers a parse that ends ok without any value event reaching the builder.
        failure = "no value";
    }
    yajl_free(handle);
    if (!failure.empty()) {
        log("JSON: " + failure);
        return {};
    }
    return std::move(builder.root);
}

std::string JSON::write(const Value& value)
{
    yajl_gen gen = yajl_gen_alloc(nullptr);
    if (!gen) {
        log("JSON: out of memory");
        return {};
    }
    // Makes yajl_gen_string reject a text that is not UTF-8 with yajl_gen_invalid_string instead
    // of writing it.
    yajl_gen_config(gen, yajl_gen_validate_utf8, 1);
    std::string out;
    const yajl_gen_status status = writeValue(gen, value);
    if (status == yajl_gen_status_ok) {
        const unsigned char* buffer = nullptr;
        size_t length = 0;
        // The buffer belongs to gen and is freed with it below, so it is copied into out first.
        yajl_gen_get_buf(gen, &buffer, &length);
        out.assign(reinterpret_cast<const char*>(buffer), length);
    } else if (status == yajl_max_depth_exceeded) {
        // yajl's status for nesting past its generator limit, kMaxWriteDepth.
        log("JSON: cannot write a value nested deeper than " + std::to_string(kMaxWriteDepth) + " levels");
    } else if (status == yajl_gen_invalid_string) {
        log("JSON: cannot write a text that is not UTF-8");
    } else {
        log("JSON: writing failed (" + std::to_string(static_cast<int>(status)) + ")");
    }
    yajl_gen_free(gen);
    return out;
}

} // namespace ns
