#pragma once
// One document of the video index: the 19 fields every list of videos shows, each an optional text that is
// absent until a reply supplies it. The catalogue, the search and the episode set each make their own
// subclass (PlayerSearchObject, PlayerSetObject), but every consumer reads and writes a record through the
// accessors below only, so any of the three can be handed wherever a PlayerObject is expected.
//
// The plot summary is the field "description"; its getter is descriptionText(), because description() is
// the object's own "%@" text and the two must not be confused. Its setter keeps the field's name.
//
// Reading an index document (readIndexDocument) is total: fields with unknown names or shapes are skipped,
// nothing is raised for a malformed document. A record is used on the main thread.

#include "foundation/Object.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PlayerObject : public ns::Object {
public:
    using Text = std::optional<std::string>;

    // The fields, in the order of the index's document description.
    enum class Field : std::size_t {
        AssetName,
        AssetId,
        AssetIdx,
        AssetIdt,
        AssetKey,
        AssetActor,
        AssetDirector,
        AssetRegion,
        AssetPinyin,
        IconUrl,
        PhotoUrl,
        LastDatetime,
        Description,
        AssetType,
        ClickTotal,
        CategoryName,
        AssetVote,
        AssetHD,
        AssetYear,
    };
    static constexpr std::size_t kFieldCount = 19;

    // How a field is named in an index document, and the type group ("str", "int", "long", "double") the
    // index files it under.
    struct IndexField {
        Field field;
        std::string_view indexName;
        std::string_view group;
    };
    static std::span<const IndexField> indexFields();
    // The field an index document names so (exact, case-sensitive); nothing for any other name.
    static std::optional<Field> fieldForIndexName(std::string_view indexName);

    // The year stored when a document's year reads as the number 0.
    static constexpr std::string_view kDefaultYear = "2012";

    // What a document's "assetName" element without text leaves in the record.
    enum class TextlessName { StaysAbsent, BecomesEmpty };

    const Text& value(Field field) const { return m_fields[static_cast<std::size_t>(field)]; }
    void setValue(Field field, Text text) { m_fields[static_cast<std::size_t>(field)] = std::move(text); }

    const Text& assetName() const { return value(Field::AssetName); }
    void setAssetName(Text text) { setValue(Field::AssetName, std::move(text)); }
    const Text& assetId() const { return value(Field::AssetId); }
    void setAssetId(Text text) { setValue(Field::AssetId, std::move(text)); }
    const Text& assetIdx() const { return value(Field::AssetIdx); }
    void setAssetIdx(Text text) { setValue(Field::AssetIdx, std::move(text)); }
    const Text& assetIdt() const { return value(Field::AssetIdt); }
    void setAssetIdt(Text text) { setValue(Field::AssetIdt, std::move(text)); }
    const Text& assetKey() const { return value(Field::AssetKey); }
    void setAssetKey(Text text) { setValue(Field::AssetKey, std::move(text)); }
    const Text& assetActor() const { return value(Field::AssetActor); }
    void setAssetActor(Text text) { setValue(Field::AssetActor, std::move(text)); }
    const Text& assetDirector() const { return value(Field::AssetDirector); }
    void setAssetDirector(Text text) { setValue(Field::AssetDirector, std::move(text)); }
    const Text& assetRegion() const { return value(Field::AssetRegion); }
    void setAssetRegion(Text text) { setValue(Field::AssetRegion, std::move(text)); }
    const Text& assetPinyin() const { return value(Field::AssetPinyin); }
    void setAssetPinyin(Text text) { setValue(Field::AssetPinyin, std::move(text)); }
    const Text& iconUrl() const { return value(Field::IconUrl); }
    void setIconUrl(Text text) { setValue(Field::IconUrl, std::move(text)); }
    const Text& photoUrl() const { return value(Field::PhotoUrl); }
    void setPhotoUrl(Text text) { setValue(Field::PhotoUrl, std::move(text)); }
    const Text& lastDatetime() const { return value(Field::LastDatetime); }
    void setLastDatetime(Text text) { setValue(Field::LastDatetime, std::move(text)); }
    // The plot summary (see the class comment for the getter's name).
    const Text& descriptionText() const { return value(Field::Description); }
    void setDescription(Text text) { setValue(Field::Description, std::move(text)); }
    const Text& assetType() const { return value(Field::AssetType); }
    void setAssetType(Text text) { setValue(Field::AssetType, std::move(text)); }
    const Text& clickTotal() const { return value(Field::ClickTotal); }
    void setClickTotal(Text text) { setValue(Field::ClickTotal, std::move(text)); }
    const Text& categoryName() const { return value(Field::CategoryName); }
    void setCategoryName(Text text) { setValue(Field::CategoryName, std::move(text)); }
    const Text& assetVote() const { return value(Field::AssetVote); }
    void setAssetVote(Text text) { setValue(Field::AssetVote, std::move(text)); }
    const Text& assetHD() const { return value(Field::AssetHD); }
    void setAssetHD(Text text) { setValue(Field::AssetHD, std::move(text)); }
    const Text& assetYear() const { return value(Field::AssetYear); }
    void setAssetYear(Text text) { setValue(Field::AssetYear, std::move(text)); }

    // Fills the record from one "doc" dictionary of the reply's tree form. The groups are read in the order
    // "str", "int", "long", "double"; a group is a list of field elements or, when the document has a
    // single field of that type, that one element. Each element is matched by its "name" attribute; its
    // text replaces the field's value (an element without text leaves the field absent). A stored year
    // whose leading number is 0 becomes kDefaultYear.
    void readIndexDocument(const ns::Value& document, TextlessName textlessName = TextlessName::StaysAbsent);

    // The "doc" dictionaries of a reply's root: nothing when the root is not a dictionary, its "result"
    // entry is not a dictionary, or the result holds no "doc" entry that is a list or a dictionary;
    // otherwise the documents in reply order (list elements that are not dictionaries are left out). The
    // pointers refer into `root`.
    static std::optional<std::vector<const ns::Value*>> documentsInReply(const ns::Value& root);

private:
    std::array<Text, kFieldCount> m_fields;
};
