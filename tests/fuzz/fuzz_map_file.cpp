// The map readers on an arbitrary file: the header never points the lump
// reader outside the file, the entity reader keeps only what stands in the
// lump, a well-formed entity appended to a whole lump is read as well, and
// the game evidence built on what was read always names its reasons.
#include <algorithm>

#include "FuzzInput.h"
#include "GameEvidence.h"
#include "MapFile.h"

namespace {

void CheckEntities(const std::string& lump, const MapEntities& entities)
{
    FUZZ_CHECK(entities.classNames.size() <= kMaxEntityClasses);
    for (const std::string& className : entities.classNames) {
        FUZZ_CHECK(!className.empty() && ContainsIgnoringAsciiCase(lump, className));
        FUZZ_CHECK(std::count(entities.classNames.begin(), entities.classNames.end(), className) == 1);
    }
    FUZZ_CHECK(entities.title.empty() || lump.find(entities.title) != std::string::npos);
}

void CheckAppendedEntity(const std::string& lump, const MapEntities& entities)
{
    if (!entities.complete || entities.classNames.size() >= kMaxEntityClasses)
        return;
    const MapEntities longer = ReadEntityLump(lump + "\n{\n\"classname\" \"fuzz_appended\"\n}\n");
    FUZZ_CHECK(longer.complete);
    FUZZ_CHECK(std::find(longer.classNames.begin(), longer.classNames.end(), "fuzz_appended") !=
               longer.classNames.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = InputText(data, size);
    MapFacts map;
    map.path = "maps\\de_fuzz.bsp";
    map.headerRead = true;
    map.header = ReadMapHeader(std::string_view(file).substr(0, kMapHeaderBytes));
    FUZZ_CHECK(map.header.format != eMAP_UNKNOWN || map.header.version == 0);
    const std::string lump = EntityLumpFits(map.header, file.size())
                                 ? file.substr(map.header.entityOffset, map.header.entityLength)
                                 : file;
    map.entities = ReadEntityLump(lump);
    CheckEntities(lump, map.entities);
    CheckAppendedEntity(lump, map.entities);
    ContentFacts facts;
    facts.maps.push_back(map);
    for (const GameCandidate& candidate : CandidateGames(facts))
        FUZZ_CHECK(candidate.appId > 0 && !candidate.evidence.empty());
    return 0;
}
