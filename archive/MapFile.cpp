#include "MapFile.h"

#include <algorithm>

#include "AsciiCase.h"

namespace {

constexpr int kGoldSrcVersion = 30;
constexpr size_t kGoldSrcHeaderBytes = 4 + 15 * 8;
// Source's map versions run from 17 (the oldest shipped) to 29; anything
// else after "VBSP" is no map a Source game loads.
constexpr int kOldestSourceVersion = 17;
constexpr int kNewestSourceVersion = 29;
// A class name or a title longer than this is no entity's.
constexpr size_t kMaxEntityText = 256;

uint32_t LittleEndianAt(std::string_view bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

// Reads the entity lump's text token by token: quoted strings and braces;
// blanks and line breaks between them are skipped.
class EntityText {
public:
    explicit EntityText(std::string_view text) : mText(text) {}

    bool AtEnd()
    {
        SkipBlanks();
        return mAt >= mText.size();
    }
    bool Take(char c)
    {
        SkipBlanks();
        if (mAt >= mText.size() || mText[mAt] != c)
            return false;
        ++mAt;
        return true;
    }
    bool TakeQuoted(std::string_view& value)
    {
        if (!Take('"'))
            return false;
        const size_t end = mText.find('"', mAt);
        if (end == std::string_view::npos)
            return false;
        value = mText.substr(mAt, end - mAt);
        mAt = end + 1;
        return true;
    }

private:
    void SkipBlanks()
    {
        // The compiler ends the lump with a NUL; some tools pad with more.
        while (mAt < mText.size() && (mText[mAt] == ' ' || mText[mAt] == '\t' || mText[mAt] == '\r' ||
                                      mText[mAt] == '\n' || mText[mAt] == '\0'))
            ++mAt;
    }

    std::string_view mText;
    size_t mAt = 0;
};

bool IsPlainEntityText(std::string_view text)
{
    return !text.empty() && text.size() <= kMaxEntityText &&
           std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

void AddClassName(MapEntities& entities, std::string_view className)
{
    if (!IsPlainEntityText(className) || entities.classNames.size() >= kMaxEntityClasses)
        return;
    const std::string lower = AsciiLowerCased(std::string(className));
    if (std::find(entities.classNames.begin(), entities.classNames.end(), lower) == entities.classNames.end())
        entities.classNames.push_back(lower);
}

// One "{ "key" "value" ... }"; false when the text breaks off or is no entity.
bool ReadEntity(EntityText& text, MapEntities& entities)
{
    if (!text.Take('{'))
        return false;
    std::string_view className;
    std::string_view message;
    while (!text.Take('}')) {
        std::string_view key;
        std::string_view value;
        if (!text.TakeQuoted(key) || !text.TakeQuoted(value))
            return false;
        if (EqualsIgnoringCase(key, "classname"))
            className = value;
        else if (EqualsIgnoringCase(key, "message"))
            message = value;
    }
    AddClassName(entities, className);
    if (EqualsIgnoringCase(className, "worldspawn") && entities.title.empty() && IsPlainEntityText(message))
        entities.title = std::string(message);
    return true;
}

} // namespace

MapHeader ReadMapHeader(std::string_view start)
{
    MapHeader header;
    if (start.size() >= kMapHeaderBytes && start.substr(0, 4) == "VBSP") {
        const uint32_t version = LittleEndianAt(start, 4);
        if (version < kOldestSourceVersion || version > kNewestSourceVersion)
            return header;
        header.format = eMAP_SOURCE;
        header.version = static_cast<int>(version);
        // Lump 0, the entities: offset, length, version, four-character code.
        header.entityOffset = LittleEndianAt(start, 8);
        header.entityLength = LittleEndianAt(start, 12);
    } else if (start.size() >= kGoldSrcHeaderBytes && LittleEndianAt(start, 0) == kGoldSrcVersion) {
        header.format = eMAP_GOLDSRC;
        header.version = kGoldSrcVersion;
        header.entityOffset = LittleEndianAt(start, 4);
        header.entityLength = LittleEndianAt(start, 8);
    }
    return header;
}

bool EntityLumpFits(const MapHeader& header, uint64_t fileSize)
{
    return header.format != eMAP_UNKNOWN && header.entityLength > 0 &&
           uint64_t{header.entityOffset} + header.entityLength <= fileSize;
}

MapEntities ReadEntityLump(std::string_view lump)
{
    MapEntities entities;
    EntityText text(lump);
    while (!text.AtEnd())
        if (!ReadEntity(text, entities))
            return entities;
    entities.complete = true;
    return entities;
}
