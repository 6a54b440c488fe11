/*
 * Converts between MessagePack bytes and ns::Value with the msgpack C library. Decoding first runs
 * walkHeaders over the raw bytes to find where the first object ends, and to reject lengths,
 * counts, nesting or unpacked size that the bytes cannot back. Only then does the library unpack
 * exactly that many bytes, and convert turns its object tree into Values. Encoding packs a Value
 * tree into a library buffer with pack and copies the bytes out. Every failure logs one line and
 * answers a null Value or empty Data.
 */
#include "foundation/MessagePack.h"

#include "foundation/Log.h"

#include <msgpack.h>

#include <array>
#include <exception>
#include <string>

namespace ns {

namespace {

// The result of walkHeaders: the byte length of the first object, or the reason it was refused.
struct Extent {
    std::size_t size = 0; // of the first object; 0 when it is not complete and sound
    std::string error;
};

// Walks the first object's headers without decoding it, to find where it ends and to check, before the
// library allocates room for them, that every declared length and element count fits in the bytes left
// (each element takes at least one byte), that containers nest no deeper than the library allows and that
// the estimated unpacked size stays under the ceiling.
Extent walkHeaders(std::span<const std::uint8_t> bytes)
{
    const std::size_t n = bytes.size();
    std::size_t p = 0;
    std::uint64_t unpackedBytes = 0; // bounded by the ceiling, so no overflow
    std::array<std::uint64_t, MessagePack::kMaxDepth> open; // elements still expected by each open container
    std::size_t depth = 0;
    // Reads a big-endian length of the given width and advances p past it. For example, bytes 0x01
    // 0x00 at width 2 give 256. It answers false, reading nothing, when fewer bytes remain.
    const auto readLength = [&](int width, std::uint64_t& length) {
        if (static_cast<std::size_t>(width) > n - p)
            return false;
        length = 0;
        for (int i = 0; i < width; ++i)
            length = (length << 8) | bytes[p++];
        return true;
    };
    // One header per pass. A container pushes its element count, and each finished element
    // decrements the innermost count. The loop ends when depth is back at zero, which means the
    // first object is complete.
    do {
        // Running out of bytes before the object closes is truncation; empty input gets its own
        // message.
        if (p >= n)
            return { 0, bytes.empty() ? "no data" : "truncated object" };
        const std::uint8_t type = bytes[p++];
        std::uint64_t payload = 0; // bytes after the header
        std::uint64_t elements = 0;
        bool container = false;
        bool lengthFits = true;
        // Positive and negative fixints hold their value in the type byte itself, so there is no
        // payload.
        if (type <= 0x7f || type >= 0xe0) {
            // fixint
        } else if (type <= 0x8f) {
            // A fixmap's low four bits count pairs, and keys and values are separate elements, so
            // 0x82 expects 4 elements.
            elements = 2u * (type & 0x0fu);
            container = true;
        } else if (type <= 0x9f) {
            elements = type & 0x0fu;
            container = true;
        } else if (type <= 0xbf) {
            // A fixstr's length is in the low five bits, so 0xa5 is followed by 5 bytes.
            payload = type & 0x1fu;
        } else {
            switch (type) {
            case 0xc0: // nil, false, true
            case 0xc2:
            case 0xc3:
                break;
            case 0xc1:
                return { 0, "unused type byte 0xc1" };
            case 0xc4: // bin, str
            case 0xd9:
                lengthFits = readLength(1, payload);
                break;
            case 0xc5:
            case 0xda:
                lengthFits = readLength(2, payload);
                break;
            case 0xc6:
            case 0xdb:
                lengthFits = readLength(4, payload);
                break;
            case 0xc7: // ext: length, then a type byte
            case 0xc8:
            case 0xc9:
                lengthFits = readLength(type == 0xc7 ? 1 : type == 0xc8 ? 2 : 4, payload);
                // The ext type byte that follows the length is part of the payload to skip.
                payload += 1;
                break;
            case 0xca: // float32, float64
                payload = 4;
                break;
            case 0xcb:
                payload = 8;
                break;
            case 0xcc: // unsigned and signed integers
            case 0xd0:
                payload = 1;
                break;
            case 0xcd:
            case 0xd1:
                payload = 2;
                break;
            case 0xce:
            case 0xd2:
                payload = 4;
                break;
            case 0xcf:
            case 0xd3:
                payload = 8;
                break;
            case 0xd4: // fixext 1, 2, 4, 8, 16: a type byte and the data
                payload = 2;
                break;
            case 0xd5:
                payload = 3;
                break;
            case 0xd6:
                payload = 5;
                break;
            case 0xd7:
                payload = 9;
                break;
            case 0xd8:
                payload = 17;
                break;
            case 0xdc: // array 16, 32
            case 0xdd:
                lengthFits = readLength(type == 0xdc ? 2 : 4, elements);
                container = true;
                break;
            case 0xde: // map 16, 32
            case 0xdf:
                lengthFits = readLength(type == 0xde ? 2 : 4, elements);
                // Map counts are doubled because each pair is two elements.
                elements *= 2;
                container = true;
                break;
            }
        }
        if (!lengthFits)
            return { 0, "truncated object" };
        // Comparing against n - p, which cannot underflow since p never exceeds n, keeps the test
        // free of overflow even for 32-bit lengths.
        if (payload > n - p)
            return { 0, "declared length " + std::to_string(payload) + " beyond the " + std::to_string(n - p) + " bytes left" };
        p += payload;
        // Payloads of fixed-size scalars live inside the element; texts, bins and exts are copied out.
        unpackedBytes += MessagePack::kBytesPerElement + (type >= 0xca && type <= 0xd3 ? 0 : payload);
        if (unpackedBytes > MessagePack::kMaxUnpackedBytes)
            return { 0, "would unpack to more than " + std::to_string(MessagePack::kMaxUnpackedBytes) + " bytes" };
        if (container) {
            // Every element takes at least one byte, so a count above the bytes left cannot be
            // real. It is refused here, before the library would allocate room for that many
            // elements.
            if (elements > n - p)
                return { 0, "declared " + std::to_string(elements) + " elements beyond the " + std::to_string(n - p) + " bytes left" };
            // Checked for every container, empty ones included, so the limit matches what the
            // library accepts.
            if (depth == open.size())
                return { 0, "containers nested deeper than " + std::to_string(MessagePack::kMaxDepth) + " levels" };
            // An empty container is complete at once and falls through to the decrement like a
            // scalar.
            if (elements > 0) {
                open[depth++] = elements;
                continue;
            }
        }
        // A container whose count reaches zero closes and counts as a finished element of the one
        // around it, so several levels can close in one step. For example, 0x91 0x91 0x01 pushes
        // two counts of 1, and the 0x01 closes both, ending at p = 3.
        while (depth > 0 && --open[depth - 1] == 0)
            --depth;
    } while (depth > 0);
    // Bytes after the first object are not looked at; the caller learns where it ended.
    return { p, {} };
}

Value convert(const msgpack_object& object)
{
    switch (object.type) {
    case MSGPACK_OBJECT_NIL:
        return {};
    case MSGPACK_OBJECT_BOOLEAN:
        return Value(object.via.boolean);
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        // Values above INT64_MAX become doubles and may lose their lowest digits.
        if (object.via.u64 > static_cast<std::uint64_t>(INT64_MAX))
            return Value(static_cast<double>(object.via.u64));
        return Value(static_cast<std::int64_t>(object.via.u64));
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        return Value(object.via.i64);
    case MSGPACK_OBJECT_FLOAT32:
    case MSGPACK_OBJECT_FLOAT64:
        return Value(object.via.f64);
    case MSGPACK_OBJECT_STR:
        return Value(std::string(object.via.str.ptr, object.via.str.size));
    case MSGPACK_OBJECT_BIN: {
        const auto* first = reinterpret_cast<const std::uint8_t*>(object.via.bin.ptr);
        return Value(Data(first, first + object.via.bin.size));
    }
    case MSGPACK_OBJECT_EXT: {
        const auto* first = reinterpret_cast<const std::uint8_t*>(object.via.ext.ptr);
        // Only the ext data is kept; its type byte is dropped.
        return Value(Data(first, first + object.via.ext.size));
    }
    case MSGPACK_OBJECT_ARRAY: {
        Array items;
        items.reserve(object.via.array.size);
        for (std::uint32_t i = 0; i < object.via.array.size; ++i)
            items.push_back(convert(object.via.array.ptr[i]));
        return Value(std::move(items));
    }
    case MSGPACK_OBJECT_MAP: {
        Dictionary entries;
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            const msgpack_object_kv& entry = object.via.map.ptr[i];
            // A non-text key is keyed by its converted value's description. Keys that end up equal
            // keep the last value.
            std::string key = entry.key.type == MSGPACK_OBJECT_STR
                ? std::string(entry.key.via.str.ptr, entry.key.via.str.size)
                : convert(entry.key).description();
            entries.insert_or_assign(std::move(key), convert(entry.val));
        }
        return Value(std::move(entries));
    }
    }
    return {};
}

// Packs one value; false, with the reason, when the tree nests too deeply or the buffer cannot grow.
bool pack(msgpack_packer& packer, const Value& value, int depth, std::string& error)
{
    const bool container = value.isArray() || value.isDictionary();
    // depth counts the containers above this value, so a tree nests at most kMaxDepth containers
    // deep, the same limit the decoder enforces.
    if (container && depth == MessagePack::kMaxDepth) {
        error = "cannot encode containers nested deeper than " + std::to_string(MessagePack::kMaxDepth) + " levels";
        return false;
    }
    // Preset so that any library call failing below leaves this reason; a deeper recursive failure
    // overwrites it with its own.
    error = "out of memory";
    switch (value.type()) {
    case Value::Type::Null:
    // Objects have no MessagePack form and are written as nil.
    case Value::Type::Object:
        return msgpack_pack_nil(&packer) == 0;
    case Value::Type::Bool:
        return (value.asBool() ? msgpack_pack_true(&packer) : msgpack_pack_false(&packer)) == 0;
    case Value::Type::Integer:
        return msgpack_pack_int64(&packer, value.asInteger()) == 0;
    case Value::Type::Real:
        return msgpack_pack_double(&packer, value.asReal()) == 0;
    case Value::Type::Date:
        // Dates are written as seconds since 1970 and decode back as plain reals.
        return msgpack_pack_double(&packer, value.asDate().secondsSince1970) == 0;
    case Value::Type::Text: {
        const auto& text = value.asText();
        return msgpack_pack_str(&packer, text.size()) == 0 && msgpack_pack_str_body(&packer, text.data(), text.size()) == 0;
    }
    case Value::Type::Data: {
        const auto& data = value.asData();
        return msgpack_pack_bin(&packer, data.size()) == 0 && msgpack_pack_bin_body(&packer, data.data(), data.size()) == 0;
    }
    case Value::Type::Array: {
        if (msgpack_pack_array(&packer, value.asArray().size()) != 0)
            return false;
        for (const auto& item : value.asArray())
            if (!pack(packer, item, depth + 1, error))
                return false;
        return true;
    }
    case Value::Type::Dictionary: {
        if (msgpack_pack_map(&packer, value.asDictionary().size()) != 0)
            return false;
        for (const auto& [key, item] : value.asDictionary()) {
            if (msgpack_pack_str(&packer, key.size()) != 0 || msgpack_pack_str_body(&packer, key.data(), key.size()) != 0
                || !pack(packer, item, depth + 1, error))
                return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace

std::size_t MessagePack::measure(std::span<const std::uint8_t> bytes)
{
    const Extent extent = walkHeaders(bytes);
    if (extent.size == 0)
        log("MessagePack: " + extent.error);
    return extent.size;
}

Value MessagePack::decode(std::span<const std::uint8_t> bytes, std::size_t* consumed)
{
    // Zeroed first so that every failure path leaves 0.
    if (consumed)
        *consumed = 0;
    const std::size_t size = measure(bytes);
    if (size == 0)
        return {};
    msgpack_unpacked unpacked;
    msgpack_unpacked_init(&unpacked);
    std::size_t offset = 0;
    const msgpack_unpack_return status
        = msgpack_unpack_next(&unpacked, reinterpret_cast<const char*>(bytes.data()), size, &offset);
    Value result;
    std::string failure;
    if (status == MSGPACK_UNPACK_SUCCESS) {
        // Exceptions thrown while building the Values are caught, so that unpacked is still
        // destroyed below.
        try {
            result = convert(unpacked.data);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    } else {
        failure = "cannot decode (" + std::to_string(static_cast<int>(status)) + ")";
    }
    msgpack_unpacked_destroy(&unpacked);
    if (!failure.empty()) {
        log("MessagePack: " + failure);
        return {};
    }
    if (consumed)
        *consumed = offset;
    return result;
}

Data MessagePack::encode(const Value& value)
{
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    Data out;
    std::string error;
    if (pack(packer, value, 0, error)) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(buffer.data);
        // Copied out before the buffer is destroyed; on failure the answer stays empty.
        out.assign(first, first + buffer.size);
    } else {
        log("MessagePack: " + error);
    }
    msgpack_sbuffer_destroy(&buffer);
    return out;
}

} // namespace ns
