/*
 * Converts between Value trees and property-list bytes through libplist, screening input before
 * the library sees it. Writing first walks the value with unrepresentable() and only then builds a
 * libplist tree with toNode and serializes it as XML or binary. Reading refuses empty or oversized
 * input, checks binary data with BinaryCheck or XML with xmlNestingWithinLimit, lets libplist
 * parse it, and converts the tree with fromNode. Any failure yields a null Value and, through
 * readLogged, one log line; the dictionary and array readers narrow the result to the expected
 * kind.
 */
#include "foundation/PropertyList.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Text.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace ns {

namespace {

// One nesting limit for the write check, fromNode, the XML scan and the binary check, which keeps
// the recursion of unrepresentable and fromNode bounded.
constexpr int kMaxDepth = 512;
// Seconds from 1970-01-01 to 2001-01-01, the epoch of property-list dates.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// Shared strings and data of a binary property list are copied for every reference to them.
constexpr std::uint64_t kMaxExpandedPayload = 64u << 20;
// Data starting with these bytes goes to the binary reader; anything else is read as XML.
constexpr std::string_view kBinaryMagic = "bplist00";
// The fixed-size block at the very end of binary data, from which run() reads the widths, count,
// top object and table offset.
constexpr std::size_t kTrailerSize = 32;

struct PlistDeleter {
    // Lets a unique_ptr own a libplist tree, so it is freed with plist_free on every return path.
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistNode = std::unique_ptr<void, PlistDeleter>;

// Why a property list cannot hold the value, or nothing when it can.
std::optional<std::string> unrepresentable(const Value& value, int depth)
{
    // Depth starts at 1 for the root, so up to kMaxDepth levels are accepted.
    if (depth > kMaxDepth)
        return "it nests too deeply";
    auto checkText = [](std::string_view text) -> std::optional<std::string> {
        // toNode hands texts to libplist as C strings, which would cut a text at its first NUL.
        if (text.find('\0') != std::string_view::npos)
            return "a text holds a NUL character";
        if (!isValidUTF8(text))
            return "a text is not UTF-8";
        return std::nullopt;
    };
    // Types with no case here, such as Bool, Integer, Real and Data, fall to the default and pass.
    switch (value.type()) {
    case Value::Type::Null:
        return "it holds a null value";
    case Value::Type::Object:
        return "it holds an object (" + value.description() + ")";
    case Value::Type::Text:
        return checkText(value.asText());
    case Value::Type::Date: {
        // toNode stores whole 32-bit seconds since 2001, so the offset must fit an int32; the
        // upper bound excludes the maximum itself so that the carry in toNode's rounding still
        // fits.
        const double since2001 = value.asDate().secondsSince1970 - kSecondsFrom1970To2001;
        if (!std::isfinite(since2001) || since2001 < std::numeric_limits<std::int32_t>::min()
            || since2001 >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return "a date is out of range";
        return std::nullopt;
    }
    case Value::Type::Array:
        // The first reason found is answered; later items are not examined.
        for (const auto& item : value.asArray())
            if (auto why = unrepresentable(item, depth + 1))
                return why;
        return std::nullopt;
    case Value::Type::Dictionary:
        for (const auto& [key, item] : value.asDictionary()) {
            // Keys are checked like texts, since toNode also passes them as C strings.
            if (auto why = checkText(key))
                return why;
            if (auto why = unrepresentable(item, depth + 1))
                return why;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Builds the libplist tree of a value that unrepresentable() accepted.
plist_t toNode(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Bool:
        return plist_new_bool(value.asBool() ? 1 : 0);
    case Value::Type::Integer:
        // The cast keeps the bits of a negative number, and fromNode's cast back to int64 gives
        // the same bits.
        return plist_new_uint(static_cast<std::uint64_t>(value.asInteger()));
    case Value::Type::Real:
        return plist_new_real(value.asReal());
    case Value::Type::Text:
        return plist_new_string(value.asText().c_str());
    case Value::Type::Data: {
        const auto& bytes = value.asData();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Type::Date: {
        const double since2001 = value.asDate().secondsSince1970 - kSecondsFrom1970To2001;
        double whole = std::trunc(since2001);
        // The fraction is split off toward zero and rounded to microseconds; 1.9999996 s gives
        // whole 1 and micro 1000000, which the check below carries to whole 2, micro 0.
        auto micro = static_cast<std::int32_t>(std::lround((since2001 - whole) * 1e6));
        if (micro >= 1000000 || micro <= -1000000) {
            whole += micro > 0 ? 1 : -1;
            micro = 0;
        }
        return plist_new_date(static_cast<std::int32_t>(whole), micro);
    }
    case Value::Type::Array: {
        plist_t array = plist_new_array();
        for (const auto& item : value.asArray())
            plist_array_append_item(array, toNode(item));
        return array;
    }
    case Value::Type::Dictionary: {
        plist_t dictionary = plist_new_dict();
        for (const auto& [key, item] : value.asDictionary())
            plist_dict_set_item(dictionary, key.c_str(), toNode(item));
        return dictionary;
    }
    default:
        return nullptr;
    }
}

// Reads the libplist tree into a value; false when it holds something a value cannot.
bool fromNode(plist_t node, Value& out, int depth)
{
    // A missing item fails the whole read, as does nesting past kMaxDepth.
    if (!node || depth > kMaxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = b != 0;
        return true;
    }
    case PLIST_UINT: {
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // Unsigned values above the int64 maximum come back negative, being the same 64 bits.
        out = static_cast<std::int64_t>(u);
        return true;
    }
    case PLIST_UID: {
        std::uint64_t u = 0;
        plist_get_uid_val(node, &u);
        // A UID is read as a plain integer; that it was a UID is not kept.
        out = static_cast<std::int64_t>(u);
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = d;
        return true;
    }
    case PLIST_STRING: {
        // The pointer form: the copying getter of libplist aborts on a text with a NUL character.
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // The length from libplist is used, so an embedded NUL stays part of the text instead of
        // ending it.
        out = text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
        return true;
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        // A null pointer from libplist gives empty data.
        out = bytes ? Data(begin, begin + length) : Data();
        return true;
    }
    case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t micro = 0;
        plist_get_date_val(node, &seconds, &micro);
        // libplist answers the whole seconds cut toward zero and the fraction without its sign (so the
        // second just before 2001 reads as the second after it).
        const double fraction = std::abs(static_cast<double>(micro)) / 1e6;
        // The sign is taken from the seconds: -1.5 s arrives as seconds -1 with micro 500000 and
        // becomes -1 - 0.5 = -1.5.
        const double since2001 = seconds < 0 ? seconds - fraction : seconds + fraction;
        out = Date { kSecondsFrom1970To2001 + since2001 };
        return true;
    }
    case PLIST_ARRAY: {
        Array items;
        const std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Value item;
            // One bad item fails the whole array, and out keeps its old value.
            if (!fromNode(plist_array_get_item(node, i), item, depth + 1))
                return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    case PLIST_DICT: {
        Dictionary entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            // libplist hands each key out as a new allocation, freed below on every path,
            // including the last call, whose item is null.
            plist_dict_next_item(node, iterator, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            Value converted;
            ok = key && fromNode(item, converted, depth + 1);
            if (ok)
                entries.insert_or_assign(std::string(key), std::move(converted));
            std::free(key);
            if (!ok)
                break;
        }
        // The iterator is released with free as well.
        std::free(iterator);
        // On failure the entries read so far are dropped and out is left unchanged.
        if (ok)
            out = std::move(entries);
        return ok;
    }
    default:
        return false;
    }
}

// Bounds of an XML text's element nesting, counted conservatively before libplist (whose XML reader recurses
// without a limit) sees it. Malformed markup is left for the reader to refuse.
bool xmlNestingWithinLimit(std::string_view xml)
{
    int depth = 0;
    std::size_t i = 0;
    auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t found = xml.find(end, from);
        // Answers the position just past end, or the text's end when end never appears, which ends
        // the scan.
        return found == std::string_view::npos ? xml.size() : found + end.size();
    };
    while ((i = xml.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = xml.substr(i);
        // Comments, CDATA sections, declarations and processing instructions are skipped whole, so
        // a '<' inside them is not counted as a tag.
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            i = skipPast(i + 2, ">");
        } else {
            const std::size_t close = xml.find('>', i);
            // An unclosed tag is left for libplist to refuse.
            if (close == std::string_view::npos)
                return true;
            // A closing tag lowers the depth, a self-closing one such as <true/> leaves it, and
            // any other tag raises it; the scan fails as soon as the depth passes kMaxDepth.
            if (rest.starts_with("</"))
                --depth;
            else if (xml[close - 1] != '/' && ++depth > kMaxDepth)
                return false;
            i = close + 1;
        }
    }
    return true;
}

// Checks the structure of a binary property list before libplist reads it: the trailer, the offset table,
// every reachable object's size against the data, references, dictionary keys, nesting and the size of the
// tree that the shared references expand to. Answers why the bytes are refused, or nothing.
class BinaryCheck {
public:
    // Keeps only the pointer, so the bytes must outlive run().
    BinaryCheck(const std::uint8_t* bytes, std::size_t length) : m_bytes(bytes), m_length(length) {}

    std::optional<std::string> run()
    {
        // The magic and the trailer alone take 8 + 32 = 40 bytes; 39 bytes are refused.
        if (m_length < kBinaryMagic.size() + kTrailerSize)
            return "the binary data is truncated";
        const std::size_t trailer = m_length - kTrailerSize;
        // Objects and the offset table lie before the trailer, so m_end bounds every later read.
        m_end = trailer;
        // Bytes 6 and 7 of the trailer give the widths of table offsets and references; the three
        // 8-byte big-endian numbers after them give the object count, the top object's index and
        // the table's start.
        m_offsetSize = m_bytes[trailer + 6];
        m_refSize = m_bytes[trailer + 7];
        m_count = readNumber(trailer + 8, 8);
        const std::uint64_t top = readNumber(trailer + 16, 8);
        m_table = readNumber(trailer + 24, 8);
        if (!validIntegerSize(m_offsetSize) || !validIntegerSize(m_refSize))
            return "the binary trailer has a bad integer size";
        // A count above the byte length cannot fit, as each object has at least its marker byte;
        // the top index must name an existing object.
        if (m_count == 0 || m_count > m_length || top >= m_count)
            return "the binary trailer has a bad object count";
        // Dividing instead of multiplying avoids overflow: with 100 bytes of room and 2-byte
        // offsets at most 50 objects fit.
        if (m_table < kBinaryMagic.size() || m_table > m_end || (m_end - m_table) / m_offsetSize < m_count)
            return "the binary offset table lies outside the data";

        struct Pending {
            std::uint64_t index;
            int depth;
            bool isKey;
        };
        // An explicit stack instead of recursion, so deep or cyclic data only grows this vector
        // until the limits below stop it.
        std::vector<Pending> pending { { top, 1, false } };
        // Counted as they are queued, so that the queue stays as bounded as the tree.
        std::uint64_t nodes = 1;
        std::uint64_t payload = 0;
        while (!pending.empty()) {
            const Pending next = pending.back();
            pending.pop_back();
            // A reference cycle keeps raising the depth, so it is caught here just as deep nesting
            // is.
            if (next.depth > kMaxDepth)
                return "the binary data nests too deeply or refers to itself";
            const std::uint64_t offset = readNumber(static_cast<std::size_t>(m_table + next.index * m_offsetSize), m_offsetSize);
            // The offset must lie after the magic and before m_end, so the marker byte describe
            // reads is inside the data.
            if (offset < kBinaryMagic.size() || offset >= m_end)
                return "a binary object offset lies outside the data";
            Object object;
            if (auto why = describe(static_cast<std::size_t>(offset), object))
                return why;
            if (next.isKey && !object.isText)
                return "a binary dictionary key is not a text";
            if (next.isKey && object.holdsNul)
                return "a binary dictionary key holds a NUL character";
            // Added each time an object is reached, not once, because shared objects are copied
            // per reference: 1000 references to a 1 MiB text count as about 1000 MiB.
            payload += object.payload;
            if (payload > kMaxExpandedPayload)
                return "the binary data expands too far";
            nodes += object.references;
            // At most one queued node per byte plus the root, which bounds both the walk and the
            // stack.
            if (nodes > m_length + 1)
                return "the binary data expands too far";
            for (std::uint64_t k = 0; k < object.references; ++k) {
                const std::uint64_t ref = readNumber(object.referencesAt + static_cast<std::size_t>(k) * m_refSize, m_refSize);
                if (ref >= m_count)
                    return "a binary object reference is out of range";
                // A dictionary's list holds all keys first and then all values, so only the first
                // half is checked as keys.
                pending.push_back({ ref, next.depth + 1, object.isDictionary && k < object.references / 2 });
            }
        }
        return std::nullopt;
    }

private:
    struct Object {
        // Bytes this object adds to the expanded tree.
        std::uint64_t payload = 0;
        // Where its reference list starts, for kinds that have one.
        std::size_t referencesAt = 0;
        // How many references follow; a dictionary counts each key and each value.
        std::uint64_t references = 0;
        bool isDictionary = false;
        bool isText = false;
        bool holdsNul = false;
    };

    static bool validIntegerSize(unsigned size) { return size == 1 || size == 2 || size == 4 || size == 8; }

    // Big-endian: each byte shifts the earlier ones up by 8, so 01 02 reads as 258. Callers check
    // the range first.
    std::uint64_t readNumber(std::size_t at, unsigned size) const
    {
        std::uint64_t number = 0;
        for (unsigned k = 0; k < size; ++k)
            number = (number << 8) | m_bytes[at + k];
        return number;
    }

    // Reads an object's header at offset and checks that its contents lie inside the data.
    std::optional<std::string> describe(std::size_t offset, Object& object) const
    {
        // The high nibble selects the kind; the low nibble is a size, a count, or 0xF when the
        // count follows as its own integer.
        const std::uint8_t marker = m_bytes[offset];
        const unsigned kind = marker >> 4;
        const unsigned info = marker & 0x0F;
        std::size_t at = offset + 1;
        auto fits = [&](std::uint64_t count, std::uint64_t unit) { return count <= (m_end - at) / unit; };
        // A low nibble below 0xF is the count; with 0xF the next byte must have high nibble 1 and
        // low nibble n up to 3, and the count is the 2^n big-endian bytes after it.
        auto readCount = [&](std::uint64_t& count) {
            if (info != 0x0F) {
                count = info;
                return true;
            }
            if (at >= m_end || (m_bytes[at] >> 4) != 0x1 || (m_bytes[at] & 0x0F) > 3)
                return false;
            const unsigned size = 1u << (m_bytes[at] & 0x0F);
            // size + 1 covers that marker byte plus the count's bytes.
            if (!fits(size + 1, 1))
                return false;
            count = readNumber(at + 1, size);
            at += size + 1;
            return true;
        };
        std::uint64_t count = 0;
        switch (kind) {
        case 0x0:
            // Kind 0x0 is accepted only with low nibble 8 or 9; anything else falls through to the
            // malformed answer.
            if (info == 0x8 || info == 0x9)
                return std::nullopt;
            break;
        case 0x1:
            // Kinds 0x1 and 0x2 carry 2^info bytes; kind 0x3 only 8. Each must end before m_end.
            if (info <= 4 && fits(1u << info, 1))
                return std::nullopt;
            break;
        case 0x2:
            if ((info == 2 || info == 3) && fits(1u << info, 1))
                return std::nullopt;
            break;
        case 0x3:
            if (info == 3 && fits(8, 1))
                return std::nullopt;
            break;
        case 0x4:
        case 0x5:
            if (readCount(count) && fits(count, 1)) {
                // Kinds 0x4 and 0x5 take count single bytes; only 0x5 counts as text, and a NUL in
                // it is noted for the key check.
                object.payload = count;
                object.isText = kind == 0x5;
                object.holdsNul = object.isText && std::memchr(m_bytes + at, 0, static_cast<std::size_t>(count));
                return std::nullopt;
            }
            break;
        case 0x6:
            if (readCount(count) && fits(count, 2)) {
                // Kind 0x6 has count two-byte units; the payload reckons three bytes per unit, and
                // a unit of two zero bytes counts as NUL.
                object.payload = count * 3;
                object.isText = true;
                for (std::uint64_t k = 0; k < count && !object.holdsNul; ++k)
                    object.holdsNul = m_bytes[at + 2 * k] == 0 && m_bytes[at + 2 * k + 1] == 0;
                return std::nullopt;
            }
            break;
        case 0x8:
            // Kind 0x8 carries info + 1 bytes, which must be 1, 2, 4 or 8.
            if (validIntegerSize(info + 1) && fits(info + 1, 1))
                return std::nullopt;
            break;
        case 0xA:
        case 0xD: {
            const std::uint64_t perEntry = kind == 0xD ? 2 : 1;
            // Counts are capped at the uint32 range; kind 0xD has a key and a value reference per
            // entry, each m_refSize bytes wide.
            if (readCount(count) && count <= std::numeric_limits<std::uint32_t>::max() && fits(count * perEntry, m_refSize)) {
                object.referencesAt = at;
                object.references = count * perEntry;
                object.isDictionary = kind == 0xD;
                return std::nullopt;
            }
            break;
        }
        default:
            // Kinds 0x7, 0x9, 0xB, 0xC, 0xE and 0xF are refused.
            return "the binary data holds an unsupported object";
        }
        return "a binary object is malformed or runs past the end of the data";
    }

    const std::uint8_t* m_bytes;
    std::size_t m_length;
    std::size_t m_end = 0; // the objects and the offset table lie before the trailer
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_table = 0;
};

// Reads the bytes; on failure answers null and sets why.
Value parse(const std::uint8_t* bytes, std::size_t length, std::string& why)
{
    if (length == 0) {
        why = "the data is empty";
        return {};
    }
    // libplist takes the length as uint32, so larger input is refused rather than cut by the casts
    // below.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        why = "the data is too large";
        return {};
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), length);
    plist_t raw = nullptr;
    if (text.starts_with(kBinaryMagic)) {
        if (auto refused = BinaryCheck(bytes, length).run()) {
            why = *refused;
            return {};
        }
        plist_from_bin(text.data(), static_cast<std::uint32_t>(length), &raw);
    } else {
        if (!xmlNestingWithinLimit(text)) {
            why = "the XML nests too deeply";
            return {};
        }
        plist_from_xml(text.data(), static_cast<std::uint32_t>(length), &raw);
    }
    // Owned at once, so the tree is freed on every return below.
    const PlistNode root(raw);
    if (!root) {
        why = "it is not a well-formed property list";
        return {};
    }
    Value value;
    // Depth starts at 1, as on the write side.
    if (!fromNode(root.get(), value, 1)) {
        why = "it holds a value of an unsupported kind";
        return {};
    }
    return value;
}

Value readLogged(const std::uint8_t* bytes, std::size_t length, std::string_view what)
{
    std::string why;
    Value value = parse(bytes, length, why);
    // fromNode never produces a null value, so null here means parse failed and why is set.
    if (value.isNull())
        log("PropertyList: cannot read " + std::string(what) + ": " + why);
    return value;
}

} // namespace

Value PropertyList::read(const Data& bytes)
{
    return readLogged(bytes.data(), bytes.size(), "property list");
}

Value PropertyList::read(std::string_view bytes)
{
    return readLogged(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), "property list");
}

bool PropertyList::isPropertyList(const Value& value)
{
    return !unrepresentable(value, 1);
}

std::optional<Data> PropertyList::write(const Value& value, Format format)
{
    // Checked first, because toNode assumes an accepted value.
    if (auto why = unrepresentable(value, 1)) {
        log("PropertyList: cannot write a property list: " + *why);
        return std::nullopt;
    }
    const PlistNode root(toNode(value));
    char* buffer = nullptr;
    std::uint32_t length = 0;
    if (format == Format::Xml)
        plist_to_xml(root.get(), &buffer, &length);
    else
        plist_to_bin(root.get(), &buffer, &length);
    // A null buffer means libplist could not serialize the tree.
    if (!buffer) {
        log("PropertyList: cannot write a property list: the library refused it");
        return std::nullopt;
    }
    // Copied into Data, so the library's buffer can be freed with the free function matching its
    // format.
    Data bytes(buffer, buffer + length);
    if (format == Format::Xml)
        plist_to_xml_free(buffer);
    else
        plist_to_bin_free(buffer);
    return bytes;
}

Value PropertyList::readFile(const std::string& path)
{
    const auto bytes = ns::readFile(path);
    // An unreadable file answers null without a log line from here.
    if (!bytes)
        return {};
    return readLogged(bytes->data(), bytes->size(), path);
}

bool PropertyList::writeFile(const Value& value, const std::string& path, Format format)
{
    const auto bytes = write(value, format);
    if (!bytes)
        return false;
    if (!writeFileAtomically(path, *bytes)) {
        log("PropertyList: cannot write " + path);
        return false;
    }
    return true;
}

Value PropertyList::dictionaryWithContentsOfFile(const std::string& path)
{
    Value value = readFile(path);
    // A readable list of another kind answers null, just as a failed read does.
    return value.isDictionary() ? value : Value();
}

Value PropertyList::dictionaryWithContentsOfData(const Data& bytes)
{
    Value value = read(bytes);
    return value.isDictionary() ? value : Value();
}

Value PropertyList::arrayWithContentsOfFile(const std::string& path)
{
    Value value = readFile(path);
    return value.isArray() ? value : Value();
}

} // namespace ns
